// SPDX-License-Identifier: MIT
// The block reader of one level against the byte path, value for value
// and position for position, on generated input:
//
//   read_check gen [N]     N tokens (default 300000) as programs print them
//                          (tests/numbergen.h): tables of printf columns,
//                          every white-space class and CR LF, each stretch
//                          behind 0 to 63 blanks, so that the tokens fall at
//                          every offset of the 8-, 16-, 32- and 64-byte
//                          steps, read in batches of the transfer's 1024,
//                          the detection's 2000, one, and random sizes
//   read_check shapes      every token sign? digits{a} (. digits{b})?
//                          (e sign? digits{c})? of at most 40 bytes, each
//                          followed by each white-space class and by a
//                          letter, at each of the 64 offsets of a block,
//                          eight copies in a row where the groups take it
//                          (so in every lane), its digits chosen by turns to
//                          land on both sides of 2^53 and 10^19; and each
//                          of up to 33 bytes broken at each byte in turn
//                          (a point, a letter, a sign, x or 0 there), four
//                          copies in a row
//   read_check shapes K    the same for every Kth shape (broken ones too),
//                          and for each shape of up to 17 bytes and every
//                          seventh of up to 33 (what the fast paths may
//                          take) each stop byte at every seventh offset
//                          (shapesci: K = 53)
//
// The level is DATAFAN_SIMD's (the best this processor runs without it);
// where this processor lacks it the check exits with 77, a skip. After a
// reading that yields no number both streams step over the stop byte, so
// that the rest is checked too.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "files.h"
#include "numbergen.h"
#include "textio/read/instream.h"
#include "textio/read/number.h"
#include "textio/simd.h"

namespace {

std::uint64_t readings = 0, mismatches = 0;

// One file of input, read by the block reader (fast) and the byte path
// (slow), each through its own descriptor.
struct streampair {
  e2e::tempfile file;
  const std::string& bytes;
  std::unique_ptr<textio::instream> fast = std::make_unique<textio::instream>();
  std::unique_ptr<textio::instream> slow = std::make_unique<textio::instream>();
  explicit streampair(const std::string& b) : file(b), bytes(b) {
    textio::inopen(*fast, file.openread());
    textio::inopen(*slow, file.openread());
  }
  ~streampair() {
    textio::sys::closefile(fast->fd);
    textio::sys::closefile(slow->fd);
  }
};

std::int64_t offset(const textio::instream& s) { return s.offbase + static_cast<std::int64_t>(s.pos); }

// Moves the stream to byte off of the file, over white space only, so
// that the block reader's next chunk starts there.
void moveto(textio::instream& s, std::int64_t off) {
  while (s.offbase + static_cast<std::int64_t>(s.len) < off) {
    s.pos = s.len;
    if (!textio::infill(s)) break;
  }
  s.pos = static_cast<std::size_t>(off - s.offbase);
}

// Past the byte a failed reading stopped at.
void stepover(textio::instream& s) {
  if (s.pos == s.len) textio::infill(s);
  if (s.pos < s.len) ++s.pos;
}

void mismatch(const streampair& p, const char* what, std::int64_t at, const std::string& detail) {
  if (++mismatches > 10) return;
  std::int64_t from = at > 24 ? at - 24 : 0;
  std::string around = p.bytes.substr(static_cast<std::size_t>(from), 72);
  for (char& c : around)
    if (static_cast<unsigned char>(c) < 0x20) c = '~';
  std::printf("MISMATCH %s at byte %lld: %s\n  bytes from %lld: [%s]\n", what, static_cast<long long>(at),
              detail.c_str(), static_cast<long long>(from), around.c_str());
}

// The fast batch's results against the slow one's: count, result, each
// value's bits, and where each stream stands. False on a mismatch.
bool same(const streampair& p, const char* what, std::int64_t start, int ra, int gota, const double* va, int rb, int gotb,
          const double* vb) {
  readings += static_cast<std::uint64_t>(gotb) + 1;
  char d[160];
  if (gota != gotb || ra != rb) {
    std::snprintf(d, sizeof d, "%d numbers, result %d; want %d numbers, result %d", gota, ra, gotb, rb);
    mismatch(p, what, start, d);
    return false;
  }
  for (int i = 0; i < gota; ++i)
    if (std::memcmp(&va[i], &vb[i], sizeof(double)) != 0) {
      std::snprintf(d, sizeof d, "number %d of the batch: %.17g, want %.17g", i, va[i], vb[i]);
      mismatch(p, what, start, d);
      return false;
    }
  if (offset(*p.fast) != offset(*p.slow)) {
    std::snprintf(d, sizeof d, "stands at byte %lld, want %lld", static_cast<long long>(offset(*p.fast)),
                  static_cast<long long>(offset(*p.slow)));
    mismatch(p, what, start, d);
    return false;
  }
  return true;
}

bool samelines(const streampair& p, const char* what) {
  if (textio::lineofpos(*p.fast) == textio::lineofpos(*p.slow)) return true;
  mismatch(p, what, offset(*p.fast), "a different line");
  return false;
}

// Reads the whole file in batches of sizes from next(): the block reader
// against the byte path, a batch at a time.
template <class Sizes>
void readall(const std::string& bytes, const char* what, Sizes next) {
  streampair p(bytes);
  static double va[4096], vb[4096];
  for (;;) {
    int n = next();
    std::int64_t start = offset(*p.slow);
    int gota = 0, gotb = 0;
    int ra = textio::readmany(*p.fast, va, n, gota);
    int rb = textio::readmany_slow(*p.slow, vb, n, gotb);
    if (!same(p, what, start, ra, gota, va, rb, gotb, vb)) return;
    if (ra == -1) break;
    if (ra == 0) {
      stepover(*p.fast);
      stepover(*p.slow);
    }
  }
  samelines(p, what);
}

// Tables of printed columns, stretch by stretch, each behind its own
// blanks and read in its own pattern of batch sizes.
void gen(std::uint64_t tokens) {
  std::mt19937_64 g(20261213);
  std::uint64_t made = 0;
  for (int stretch = 0; made < tokens; ++stretch) {
    std::string bytes(static_cast<std::size_t>(stretch % 64), ' ');
    std::uint64_t want = std::min<std::uint64_t>(tokens - made, 20000 + g() % 40000);
    while (want > 0) {
      // A table: its columns' formats, its separator and line end.
      int ncol = 1 + static_cast<int>(g() % 8);
      std::vector<numgen::format> cols;
      for (int c = 0; c < ncol; ++c) cols.push_back(numgen::anyformat(g));
      std::string sep = numgen::separator(g);
      const char* eol = g() % 3 == 0 ? "\r\n" : g() % 8 == 0 ? "\r" : "\n";
      bool mixed = g() % 4 == 0;  // a separator drawn for every token
      int rows = 1 + static_cast<int>(g() % 200);
      for (int r = 0; r < rows && want > 0; ++r) {
        for (int c = 0; c < ncol && want > 0; ++c, --want, ++made) {
          bytes += numgen::print(cols[static_cast<std::size_t>(c)], g);
          bytes += c + 1 < ncol ? (mixed ? numgen::separator(g) : sep) : eol;
        }
      }
    }
    std::mt19937_64 sizes(static_cast<std::uint64_t>(stretch));
    switch (stretch % 5) {
      case 0: readall(bytes, "gen, batches of 1024", [] { return 1024; }); break;
      case 1: readall(bytes, "gen, batches of 2000", [] { return 2000; }); break;
      case 2: readall(bytes, "gen, batches of 1 to 1100", [&] { return 1 + static_cast<int>(sizes() % 1100); }); break;
      case 3: readall(bytes, "gen, batches of 1 to 12", [&] { return 1 + static_cast<int>(sizes() % 12); }); break;
      default: readall(bytes, "gen, single readings", [] { return 1; }); break;
    }
    if (mismatches) return;
  }
}

// Every shape in cells: 0 to 63 blanks, eight copies of the token (four
// of a token longer than 20 bytes, which no group takes), each followed by
// the stop byte, then 40 blanks, more than a fast token's loads reach. Each cell's reading starts a chunk
// at the cell's first byte: the token's first copy stands at that offset
// of the chunk's first block. A piece of shapes goes to one file.
void shapes(int stride) {
  static const char stops[] = {' ', '\t', '\n', '\v', '\f', '\r', 'x'};
  std::vector<numgen::shape> all;
  for (int sign = 0; sign < 3; ++sign)
    for (int a = 0; a <= 40; ++a)
      for (int point = 0; point < 2; ++point)
        for (int b = 0; b <= (point ? 40 : 0); ++b)
          for (int ex = 0; ex < 2; ++ex)
            for (int es = 0; es <= (ex ? 2 : 0); ++es)
              for (int c = 0; c <= (ex ? 40 : 0); ++c) {
                numgen::shape s{sign, a, point != 0, b, ex != 0, es, c};
                int len = s.length();
                if (len > 0 && len <= 40) all.push_back(s);
              }
  std::mt19937_64 g(53);
  std::uint64_t tokens = 0, shapeschecked = 0;
  const std::size_t piece = 64;
  std::vector<std::int64_t> cellstart, cellend;
  for (std::size_t first = 0; first < all.size(); first += piece) {
    std::string bytes;
    cellstart.clear();
    cellend.clear();
    for (std::size_t i = first; i < all.size() && i < first + piece; ++i) {
      // With a stride, the shapes that the 16-byte paths may take (at most
      // 17 bytes) all, and every seventh of those up to 33 bytes (the long
      // token path's), each stop byte at every seventh offset; of the
      // others every stride-th, whole.
      int len = all[i].length();
      bool fastshape = len <= 17 || (len <= 33 && i % 7 == 0);
      if (stride > 1 && !fastshape && i % static_cast<std::size_t>(stride) != 0) continue;
      ++shapeschecked;
      for (int stop = 0; stop < 7; ++stop)
        for (int at = 0; at < 64; ++at) {
          if (stride > 1 && fastshape && (at + static_cast<int>(i)) % 7 != stop) continue;
          int turn = at + stop + static_cast<int>(i);
          std::string t = numgen::shaped(g, all[i], turn % numgen::digitkinds, (turn / 2) % numgen::expkinds,
                                         "eE"[at & 1]);
          cellstart.push_back(static_cast<std::int64_t>(bytes.size()));
          bytes.append(static_cast<std::size_t>(at), ' ');
          int copies = t.size() <= 20 ? 8 : 4;
          for (int copy = 0; copy < copies; ++copy) bytes += t + stops[stop];
          cellend.push_back(static_cast<std::int64_t>(bytes.size()));
          bytes.append(40, ' ');
          tokens += static_cast<std::uint64_t>(copies);
        }
      // The same token broken: each of its bytes in turn made a point, a
      // letter, a sign or another byte, four copies in a row, so that the
      // fast paths' shape checks (in groups too) meet what they must turn
      // away. Every shape that they may take, at one offset each.
      if (len <= 33 && (stride == 1 || i % static_cast<std::size_t>(stride) == 0)) {
        std::string t = numgen::shaped(g, all[i], static_cast<int>(i) % numgen::digitkinds,
                                       static_cast<int>(i / 2) % numgen::expkinds, 'e');
        for (std::size_t pos = 0; pos < t.size(); ++pos)
          for (char r : {'.', 'e', 'E', '+', '-', 'x', '0'}) {
            if (t[pos] == r) continue;
            std::string b = t;
            b[pos] = r;
            cellstart.push_back(static_cast<std::int64_t>(bytes.size()));
            bytes.append((i + pos) % 64, ' ');
            for (int copy = 0; copy < 4; ++copy) bytes += b + ' ';
            cellend.push_back(static_cast<std::int64_t>(bytes.size()));
            bytes.append(40, ' ');
            tokens += 4;
          }
      }
    }
    streampair p(bytes);
    static double va[16], vb[16];
    for (std::size_t cell = 0; cell < cellstart.size(); ++cell) {
      moveto(*p.fast, cellstart[cell]);
      moveto(*p.slow, cellstart[cell]);
      const std::int64_t last = cellend[cell] - 1;  // the last stop byte
      while (offset(*p.slow) < last) {
        // The byte path one reading at a time up to the cell's last stop
        // byte or a failure; then the block reader asks for as many.
        std::int64_t start = offset(*p.slow);
        int gotb = 0, rb = 1;
        while (offset(*p.slow) < last && (rb = textio::readnum_slow(*p.slow, vb[gotb])) == 1) ++gotb;
        int n = gotb + (rb != 1), gota = 0;
        int ra = textio::readmany(*p.fast, va, n, gota);
        if (!same(p, "shapes", start, ra, gota, va, rb, gotb, vb)) return;
        if (rb == -1) break;
        if (rb == 0) {
          stepover(*p.fast);
          stepover(*p.slow);
        }
      }
    }
    if (!samelines(p, "shapes")) return;
  }
  std::printf("%llu shapes, %llu tokens\n", static_cast<unsigned long long>(shapeschecked),
              static_cast<unsigned long long>(tokens));
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "gen";
  if (const char* name = std::getenv("DATAFAN_SIMD")) {
    textio::simd l;
    if (!textio::simdparse(name, l)) {
      std::printf("DATAFAN_SIMD=%s is not a level\n", name);
      return 2;
    }
    if (!textio::readersupported(l)) {
      std::printf("SKIPPED: this processor does not run the %s reader\n", name);
      return 77;
    }
    textio::simdcap(l);
  }
  std::printf("reader: %s\n", textio::simdname(textio::kernelsinuse().read));
  auto t0 = std::chrono::steady_clock::now();
  if (mode == "gen") {
    gen(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 300000);
  } else if (mode == "shapes" || mode == "shapesci") {
    shapes(mode == "shapesci" ? 53 : std::max(1, argc > 2 ? std::atoi(argv[2]) : 1));
  } else {
    std::printf("usage: read_check gen [N] | shapes [K] | shapesci\n");
    return 2;
  }
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("%llu readings checked, %llu mismatches, %.1f s\n", static_cast<unsigned long long>(readings),
              static_cast<unsigned long long>(mismatches), s);
  return mismatches ? 1 : 0;
}
