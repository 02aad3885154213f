// SPDX-License-Identifier: MIT
// Single-precision values by one 64 x 64 -> 128-bit product.
//
// A finite nonzero float is v = m * 2^e, m normalized to 2^23 <= m < 2^24
// (a subnormal's significand is shifted up, e down). E, the decimal
// exponent of v's first digit, is exact: v lies in [2^lb, 2^(lb+1)), so E is
// floor(lb log10 2) or one more, and the table of the least floats not below
// each power of ten settles which by one compare of the bits.
//
// Then y = v * 10^(7-E) lies in [10^7, 10^8): eight integer digits and a
// fraction. With 10^(7-E) = P * 2^b, P the first 63 bits (truncated),
// y' = m * P * 2^(e+b) is one product below 2^87 shifted right by sh in
// [59, 63], so the integer Y and the fraction's bits both come from it.
// Shifting m left by 64 - sh first (m < 2^29 then, the product < 2^92)
// puts Y in the product's upper word and the fraction's bits in its lower
// one, with no 128-bit shift. Truncating P makes y' fall short of y by
// less than y * 2^-62 < 2^-35.
//
// The format rounds twice, half-up: to 17 digits on the 18th, then to 8 on
// the 9th. With y = Y + f that gives Y + 1 exactly when f >= 1/2 - 5e-10;
// rounding y once gives Y + 1 when f >= 1/2. The two agree, and y' rounds
// as y does, unless f lies within 2^-30 of one half (5e-10 < 2^-30.8, and
// y' is 2^-35 off at most): those values take the exact integer path
// (putfint). They are the floats whose 9th digit is 5 with nothing or
// almost nothing after it, rare in data. A y' just below an integer Y
// (f = 0, y' = Y - tiny) has a fraction near 1 and rounds up to Y.
//
// Inline: it runs once a line, and a call would cost a sixth of it
// (saving and restoring registers).
#pragma once

#include <bit>
#include <cstdint>

#include "textio/platform.h"
#include "textio/write/digittables.h"
#include "textio/write/pow10.h"
#include "textio/write/nonfinite.h"

namespace textio {

// The same text in exact integer arithmetic throughout: putf's path for
// values near a tie, and its reference (textio/write/putfint.cpp).
char* putfint(char* p, float f);

// putf's steps, which the column renderer (textio/write/column_portable.cpp)
// also takes, for several values side by side.

// A finite nonzero float's magnitude bits as m * 2^e, m normalized to
// 2^23 <= m < 2^24.
struct binaryfloat {
  std::uint32_t m;
  int e;
};
inline binaryfloat normalize(std::uint32_t mag) {
  unsigned ex = mag >> 23;
  std::uint32_t frac = mag & 0x7FFFFF;
  std::uint32_t m = ex ? frac | 0x800000 : frac;
  int e = ex ? static_cast<int>(ex) - 150 : -149;
  int lz = std::countl_zero(m) - 8;  // 0 unless subnormal
  return {m << lz, e - lz};
}

// E, the decimal exponent of the first digit: floor(log10(2^lb)), then
// one compare.
inline int firstdigit(std::uint32_t mag, int e) {
  int lb = e + 23;
  int E = floorlog10pow2(lb);
  return E + (mag >= pow10f[E + 1 - pow10fmin]);
}

// y' = v * 10^(7-E): its integer Y and its fraction's bits.
struct intfrac {
  std::uint64_t y, f;
};
inline intfrac scale(binaryfloat x, int E) {
  int k = 7 - E - p10kmin;
  int sh = -(x.e + p10b[k]);
  DF_ASSERT(sh >= 59 && sh <= 63);
  u128 prod = static_cast<u128>(std::uint64_t{x.m} << (64 - sh)) * p10m[k];
  return {static_cast<std::uint64_t>(prod >> 64), static_cast<std::uint64_t>(prod)};
}

// Whether the fraction lies within 2^-30 of one half, where the exact
// integer path decides.
inline bool neartie(std::uint64_t f) {
  constexpr std::uint64_t half = std::uint64_t{1} << 63, near = std::uint64_t{1} << 34;
  return f - (half - near) < 2 * near;
}

// y' rounded half-up to an integer: Y, or Y + 1 from a fraction of one half.
inline std::uint64_t halfup(intfrac s) { return s.y + (s.f >> 63); }

// The text of q, y' rounded, with its sign.
inline char* putrounded(char* p, bool neg, std::uint64_t q, int E) {
  DF_ASSERT(q >= 10000000 && q <= 100000000);
  bool carry = q == 100000000;  // 9.99999995... and up: 1.0000000, one decade higher
  q = carry ? 10000000 : q;
  *p = '-';
  p += neg;
  return putdigits(p, static_cast<unsigned>(q), E + carry);
}

// Renders the single-precision value fv at p (14 or 15 bytes) and returns
// the end: the format's text of fv widened to double, computed on the
// 24-bit significand. For not-a-number patterns it renders the bits as they
// are, without the quieting that a hardware widening would apply.
inline char* putf(char* p, float fv) {
  std::uint32_t b = std::bit_cast<std::uint32_t>(fv);
  std::uint32_t mag = b & 0x7FFFFFFF;
  std::uint32_t frac = b & 0x7FFFFF;
  if ((mag >> 23) == 0xFF) return putspecial(p, b >> 31, frac != 0, (frac >> 22) & 1, frac == 1u << 22);
  if (mag == 0) return putdigits(p, 0, 0);  // either zero: no sign
  binaryfloat x = normalize(mag);
  int E = firstdigit(mag, x.e);
  intfrac s = scale(x, E);
  if (neartie(s.f)) [[unlikely]]
    return putfint(p, fv);
  return putrounded(p, b >> 31, halfup(s), E);
}

}  // namespace textio
