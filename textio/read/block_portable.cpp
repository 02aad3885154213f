// SPDX-License-Identifier: MIT
// The block reader in plain 64-bit integers, eight bytes a step: what ARM
// machines and every other processor without a vector build run.
//
// The classes come from textio/read/swar.h, a word's bits gathered by one
// multiply.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "textio/read/block.h"
#include "textio/read/convert.h"
#include "textio/read/digits.h"
#include "textio/read/number.h"
#include "textio/read/scan.h"
#include "textio/read/swar.h"

namespace textio::portable {
namespace {

using namespace swar;

// A byte's classes other than digit, one bit in each of four 16-bit
// lanes (point, exponent letter, sign, minus), so that shifting by the
// byte's position (at most 15) puts each in its lane's bitmap.
constexpr auto classlanes = [] {
  std::array<std::uint64_t, 256> t{};
  t['.'] = 1;
  t['e'] = t['E'] = std::uint64_t{1} << 16;
  t['+'] = std::uint64_t{1} << 32;
  t['-'] = (std::uint64_t{1} << 32) | (std::uint64_t{1} << 48);
  return t;
}();

inline std::uint64_t wsbytes(word7 w) { return bytesin(w, 0x09, 0x0D) | byteis(w, ' '); }

struct level {
  static int tz(std::uint64_t m) { return std::countr_zero(m); }
  static std::uint64_t wsclassify(const unsigned char* p) {
    std::uint64_t m = 0;
    for (int i = 0; i < 8; ++i) m |= static_cast<std::uint64_t>(bits8(wsbytes(split7(load8(p + 8 * i))))) << (8 * i);
    return m;
  }
  // The digits of the 16 bytes by SWAR; the other classes only of the
  // first four bytes that are no digit, each by one table lookup: a common
  // token has at most four (a sign, the point, the exponent letter and its
  // sign), and a byte left without its class counts as none of them, so
  // the shape check refuses such a token and the byte scanner reads it.
  static wclasses wclassify(const unsigned char* q) {
    const word7 a = split7(load8(q)), b = split7(load8(q + 8));
    std::uint32_t dig = bits8(bytesin(a, '0', '9')) | bits8(bytesin(b, '0', '9')) << 8;
    // Bit 15 stands in when fewer than four are left: it classifies byte
    // 15 again, truly, so nothing false is added.
    std::uint32_t other = ~dig & 0xFFFF;
    std::uint64_t lanes = 0;
    for (int j = 0; j < 4; ++j) {
      int at = std::countr_zero(other | 0x8000);
      lanes |= classlanes[q[at]] << at;
      other &= other - 1;
    }
    auto lane = [&](int k) { return static_cast<std::uint32_t>(lanes >> (16 * k)) & 0xFFFF; };
    return {dig, lane(0), lane(1), lane(2), lane(3)};
  }
  static int count(std::uint64_t m) { return popcount64(m); }
  static std::uint64_t mantissa(const unsigned char* q, int nint, int nfrac) { return mantissa16(q, nint, nfrac); }
  static constexpr bool compress = false;
  static constexpr bool groups = false;
};

#include "textio/read/block_generic.h"

}  // namespace

int readmany(instream& s, double* out, int n, int& got) { return readblocks<level>(s, out, n, got); }

}  // namespace textio::portable
