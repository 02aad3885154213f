// SPDX-License-Identifier: MIT
// Double-precision values as "%23.16e" in the float format's conventions:
// 17 significant digits rounded half-up on the exact value, a
// three-digit exponent, the same texts for zeros and the special values.
//
// A finite nonzero double is v = m * 2^e, m normalized to 2^52 <= m < 2^53
// (a subnormal's significand shifted up, e down). v lies in [2^lb,
// 2^(lb+1)) with lb = e + 52, so the decimal exponent of its first digit is
// E0 = floor(lb log10 2) or E0 + 1. With s = 16 - E0, y = v * 10^s lies in
// [10^16, 10^18): 17 or 18 integer digits and a fraction.
//
// 10^s = P * 2^b, P the first 128 bits (textio/write/pow10d.h). Shifting
// m left by t = e + b + 128 (1 to 8) puts y's integer Y in the top word of
// the 192-bit product m' * P and the fraction's first 64 bits in the
// middle one. For 0 <= s <= 55, P is exact and so is all of it. Else P is
// truncated and y' falls short of y by less than y * 2^-127 < 2^-67; with
// the product's low word dropped the fraction bits f fall short by less
// than 2^-63 all told.
//
// Rounding to 17 digits, half-up on the 18th:
// - Y < 10^17: Y + 1 when the fraction is one half or more. Only a truncated
//   f within 2^-54 below one half can mean a true fraction at or above it;
//   those values (and, for symmetry, those as near above) go to the exact
//   comparison (doubleatleast). A true y just
//   at an integer that y' misses (f near 1) rounds up to that integer,
//   which is right either way.
// - Y >= 10^17 (E = E0 + 1): Y / 10, plus one when Y's last digit is 5 or
//   more. A truncated y' just below an integer would give the wrong last
//   digit: f within 2^-54 of 1 (or of 0) goes to the exact comparison.
// A carry to 10^17 makes the digits 1 and zeros, one decade higher.
//
// Inline: it runs twice a line.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "textio/platform.h"
#include "textio/write/digittables.h"
#include "textio/write/pow10.h"
#include "textio/write/pow10d.h"
#include "textio/write/nonfinite.h"

namespace textio {

// Longest text: a sign and 23 bytes.
constexpr int dvalmax = 24;

// Whether m * 2^e * 10^s >= q / 2^h, in exact integer arithmetic.
bool doubleatleast(std::uint64_t m, int e, int s, std::uint64_t q, int h);

// The eight digits of x < 10^8 as ASCII, the first in the lowest byte:
// the halves side by side in 32-bit lanes, then their hundreds and their
// tens split the same way (each lane's product stays in its lane).
inline std::uint64_t ascii8(std::uint32_t x) {
  std::uint64_t v = (x / 10000) | (std::uint64_t{x % 10000} << 32);
  std::uint64_t h = ((v * 10486) >> 20) & 0x0000007F0000007FULL;  // lane / 100
  v = h | ((v - h * 100) << 16);
  std::uint64_t t = ((v * 103) >> 10) & 0x000F000F000F000FULL;  // lane / 10
  v = t | ((v - t * 10) << 8);
  return v + 0x3030303030303030ULL;
}

// d has 17 digits (10^16 <= d < 10^17, or 0 for zero): the first, the
// point, the other sixteen, then the exponent: 23 bytes.
inline char* putdigits17(char* p, std::uint64_t d, int e) {
  std::uint32_t hi = static_cast<std::uint32_t>(d / 100000000);  // 9 digits
  std::uint32_t lo = static_cast<std::uint32_t>(d % 100000000);  // 8 digits
  std::uint32_t first = hi / 100000000, mid = hi % 100000000;
  p[0] = static_cast<char>('0' + first);
  p[1] = '.';
  std::uint64_t a = ascii8(mid), b = ascii8(lo);  // little-endian (textio/platform.h)
  std::memcpy(p + 2, &a, 8);
  std::memcpy(p + 10, &b, 8);
  std::memcpy(p + 18, &exptxt[8 * (e + expbias)], 5);
  return p + 23;
}

// near: the width of the windows that go to the exact comparison, as
// fraction bits; the checks widen it so that most values take that way.
constexpr std::uint64_t dnear = std::uint64_t{1} << 10;
inline char* putdouble(char* p, double v, std::uint64_t near = dnear) {
  constexpr std::uint64_t p16 = 10000000000000000ULL, p17 = 100000000000000000ULL;
  std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
  std::uint64_t mag = bits & ~(std::uint64_t{1} << 63);
  std::uint64_t frac = bits & ((std::uint64_t{1} << 52) - 1);
  bool neg = bits >> 63;
  unsigned ex = static_cast<unsigned>(mag >> 52);
  if (ex == 0x7FF)
    return putspecial(p, neg, frac != 0, (frac >> 51) & 1, frac == std::uint64_t{1} << 51, 16);
  if (mag == 0) return putdigits17(p, 0, 0);  // either zero: no sign
  std::uint64_t m = ex ? frac | (std::uint64_t{1} << 52) : frac;
  int e = ex ? static_cast<int>(ex) - 1075 : -1074;
  int lz = std::countl_zero(m) - 11;  // 0 unless subnormal
  m <<= lz;
  e -= lz;
  int E = floorlog10pow2(e + 52);
  int s = 16 - E;
  const scale128& P = p10d[s - p10dmin];
  int t = e + P.b + 128;
  DF_ASSERT(t >= 1 && t <= 8);
  std::uint64_t mt = m << t;
  u128 lo = static_cast<u128>(mt) * P.lo;
  u128 hi = static_cast<u128>(mt) * P.hi;
  u128 mid = (hi & ~std::uint64_t{0}) + (lo >> 64);
  std::uint64_t Y = static_cast<std::uint64_t>(hi >> 64) + static_cast<std::uint64_t>(mid >> 64);
  std::uint64_t f = static_cast<std::uint64_t>(mid);
  // (A widened window sends the exact scales' values that way too.)
  bool exact = s >= 0 && s <= p10dexactmax && near == dnear;
  constexpr std::uint64_t half = std::uint64_t{1} << 63;
  std::uint64_t d;
  if (Y < p17) {
    bool up = f >= half;
    if (!exact && f - (half - near) < 2 * near) [[unlikely]]
      up = doubleatleast(m, e, s, 2 * Y + 1, 1);
    d = Y + up;
  } else {
    if (!exact && f + near < 2 * near) [[unlikely]]
      Y += doubleatleast(m, e, s, Y + 1, 0);
    ++E;
    d = Y / 10;
    d += Y - 10 * d >= 5;
  }
  if (d == p17) [[unlikely]] {
    d = p16;
    ++E;
  }
  *p = '-';
  p += neg;
  return putdigits17(p, d, E);
}

}  // namespace textio
