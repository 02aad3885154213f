// SPDX-License-Identifier: MIT
// Nanoseconds per number read: datafan's number reading over files of
// generated rows, one reading a call (as the tests read) and in batches (as
// the block transfer and the detection read; in each build of the block
// reader that the processor runs), against std::from_chars on
// the same tokens (already split at white space, so from_chars is spared
// the scanning).
//
//   read_bench INPUT...
//
// A table for each input (bench/gen's mixes, say), then the worst input of
// each reader: the figure a reader is judged by.
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "cputime.h"
#include "textio/read/number.h"
#include "textio/read/scan.h"
#include "textio/simd.h"

// The readers in the order printed: readnum, each level's readmany from
// the highest, the byte path, from_chars.
constexpr int nlevels = static_cast<int>(textio::simd::avx512) + 1;
constexpr int nreaders = nlevels + 3;

// Times every reader on one input into ns[] (negative where a level does
// not run here) and prints its table.
static void bench(const char* path, double* ns) {
  auto s = std::make_unique<textio::instream>();
  // The values are folded in by XOR of their bits: a sum would add a chain
  // of dependent additions (four cycles each) to every number's time.
  static std::uint64_t sink = 0;
  double bestfc = 1e30;
  // Nanoseconds a number over one pass of the file, in batches of n; the
  // byte path alone for a negative n.
  static double vals[1024];
  auto pass = [&](int n) {
    auto read = n > 0 ? textio::readmany : textio::readmany_slow;
    n = n > 0 ? n : -n;
    int fd = open(path, O_RDONLY);
    if (fd < 0) std::exit(1);
    textio::inopen(*s, fd);
    double t0 = cpunanos();
    long count = 0;
    for (int stored = 0, r = 1; r == 1;) {
      r = read(*s, vals, n, stored);
      for (int i = 0; i < stored; ++i) sink ^= std::bit_cast<std::uint64_t>(vals[i]);
      count += stored;
    }
    double t = cpunanos() - t0;
    close(fd);
    return std::pair{t / static_cast<double>(count), count};
  };
  // One reading a call (readnum), then batches as the block transfer reads,
  // in each build of the block reader that this processor runs.
  const textio::simd inuse = textio::kernelsinuse().read;
  double best = 1e30, bestmany[nlevels] = {1e30, 1e30, 1e30, 1e30}, slow = 1e30;
  long count = 0;
  for (int rep = 0; rep < 5; ++rep) {
    auto [t, c] = pass(1);
    best = std::min(best, t);
    count = c;
    for (int l = 0; l < nlevels; ++l) {
      if (!textio::readersupported(static_cast<textio::simd>(l))) continue;
      textio::simdscope use(static_cast<textio::simd>(l));
      bestmany[l] = std::min(bestmany[l], pass(1024).first);
    }
    slow = std::min(slow, pass(-1024).first);
  }
  // The same tokens through from_chars.
  std::string text;
  {
    FILE* f = std::fopen(path, "rb");
    char b[1 << 16];
    for (size_t n; (n = std::fread(b, 1, sizeof b, f)) > 0;) text.append(b, n);
    std::fclose(f);
  }
  std::vector<std::pair<const char*, const char*>> toks;
  for (size_t i = 0; i < text.size();) {
    while (i < text.size() && textio::isws(static_cast<unsigned char>(text[i]))) ++i;
    size_t j = i;
    while (j < text.size() && !textio::isws(static_cast<unsigned char>(text[j]))) ++j;
    if (j > i) toks.emplace_back(text.data() + i + (text[i] == '+'), text.data() + j);
    i = j;
  }
  for (int rep = 0; rep < 5; ++rep) {
    double t0 = cpunanos();
    for (auto& t : toks) {
      double v = 0;
      std::from_chars(t.first, t.second, v);
      sink ^= std::bit_cast<std::uint64_t>(v);
    }
    double t = cpunanos() - t0;
    bestfc = std::min(bestfc, t / static_cast<double>(toks.size()));
  }
  std::printf("%s:\n", path);
  std::printf("readnum        %6.1f ns/number (%ld numbers, best of 5)\n", best, count);
  ns[0] = best;
  for (int l = nlevels - 1; l >= 0; --l) {
    bool runs = textio::readersupported(static_cast<textio::simd>(l));
    ns[nlevels - l] = runs ? bestmany[l] : -1;
    if (runs)
      std::printf("readmany %-6s%6.1f ns/number (batches of 1024, as the transfer reads)%s\n",
                  textio::simdname(static_cast<textio::simd>(l)), bestmany[l],
                  static_cast<textio::simd>(l) == inuse ? ", in use" : "");
  }
  std::printf("byte path     %6.1f ns/number (the reference, batches of 1024)\n", slow);
  std::printf("from_chars     %6.1f ns/number (tokens split beforehand)\n", bestfc);
  ns[nlevels + 1] = slow;
  ns[nlevels + 2] = bestfc;
  if (sink == 42) std::puts("");
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: read_bench INPUT...\n");
    return 2;
  }
  double worst[nreaders] = {}, ns[nreaders];
  const char* worstof[nreaders] = {};
  for (int i = 1; i < argc; ++i) {
    bench(argv[i], ns);
    for (int r = 0; r < nreaders; ++r)
      if (ns[r] > worst[r]) {
        worst[r] = ns[r];
        worstof[r] = argv[i];
      }
  }
  if (argc > 2) {
    std::printf("worst input of each reader:\n");
    for (int r = 0; r < nreaders; ++r) {
      if (!worstof[r]) continue;
      const char* name = r == 0 ? "readnum" : r <= nlevels ? textio::simdname(static_cast<textio::simd>(nlevels - r))
                                          : r == nlevels + 1 ? "byte path" : "from_chars";
      std::printf("  %-11s %6.1f ns/number (%s)\n", name, worst[r], worstof[r]);
    }
  }
  return 0;
}
