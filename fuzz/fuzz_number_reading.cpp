// SPDX-License-Identifier: MIT
// Arbitrary bytes through number reading, reading after reading, against a
// byte-at-a-time model of the grammar whose tokens strtod converts.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/memfile.h"
#include "textio/read/number.h"

namespace {

struct model {
  const std::uint8_t* d;
  std::size_t n, pos = 0;
  static bool ws(int c) { return c == ' ' || (c >= 9 && c <= 13); }
  static bool dig(int c) { return c >= '0' && c <= '9'; }
  int at(std::size_t i) const { return i < n ? d[i] : -1; }
  long line() const {
    long c = 1;
    for (std::size_t i = 0; i < pos; ++i) c += d[i] == '\n';
    return c;
  }

  // The same three results; the token's text for a number.
  int read(std::string& tok) {
    while (ws(at(pos))) ++pos;
    if (pos >= n) return -1;
    tok.clear();
    if (at(pos) == '+' || at(pos) == '-') tok += static_cast<char>(d[pos++]);
    std::size_t start = pos;
    auto room = [&] { return pos - start < 349; };
    int nd = 0;
    while (room() && dig(at(pos))) tok += static_cast<char>(d[pos++]), ++nd;
    if (room() && at(pos) == '.') {
      tok += static_cast<char>(d[pos++]);
      while (room() && dig(at(pos))) tok += static_cast<char>(d[pos++]), ++nd;
    }
    if (nd && room() && (at(pos) == 'e' || at(pos) == 'E')) {
      tok += static_cast<char>(d[pos++]);
      if (room() && (at(pos) == '+' || at(pos) == '-')) tok += static_cast<char>(d[pos++]);
      while (room() && dig(at(pos))) tok += static_cast<char>(d[pos++]);
    }
    if (!nd) return pos >= n ? -1 : 0;
    return 1;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int fd = memfile(data, size);
  if (fd < 0) return 0;
  static textio::instream s;  // owns its buffer: too large for the stack
  textio::inopen(s, fd);
  model m{data, size};
  std::string tok;
  // One reading a call, or batches whose size the input's first byte sets;
  // its top bits choose the build of the block reader (the best this
  // processor runs, or one below it).
  int each = size ? data[0] % 33 : 0;
  textio::simduse(static_cast<textio::simd>(size ? data[0] >> 6 : 3));
  static double vals[32];
  for (;;) {
    std::size_t before = m.pos;
    int n = each ? each : 1, got = 0, res;
    if (each) {
      res = textio::readmany(s, vals, n, got);
    } else {
      res = textio::readnum(s, vals[0]);
      got = res == 1;
    }
    // The model's readings up to the first that yields no number.
    int want = 1, k = 0;
    while (k < n && (want = m.read(tok)) == 1) {
      if (k >= got) std::abort();
      double ref = std::strtod(tok.c_str(), nullptr);
      if (std::memcmp(&vals[k], &ref, sizeof ref) != 0) std::abort();
      ++k;
    }
    if (k != got || (k < n ? want : 1) != res) std::abort();
    // Byte offsets agree; line numbers too; a failure that takes nothing
    // stays for good.
    if (s.offbase + static_cast<std::int64_t>(s.pos) != static_cast<std::int64_t>(m.pos)) std::abort();
    if (res == 0 && textio::inline_of_pos(s) != m.line()) std::abort();
    if (res == -1) break;
    if (res == 0 && m.pos == before) {
      std::size_t at = m.pos;
      double v;
      if (textio::readnum(s, v) != 0 || m.read(tok) != 0 || m.pos != at) std::abort();
      break;
    }
  }
  close(fd);
  return 0;
}
