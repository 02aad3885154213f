// SPDX-License-Identifier: MIT
// Conversion of a scanned number token to the nearest double.
#pragma once

#include <bit>
#include <cstdint>

#include "textio/read/pow5x128.h"
#include "textio/read/scan.h"

namespace textio {

// Exact powers of ten that a double holds: 10^0 to 10^22.
extern const double exact10[23];

// Slow path: any token, through std::from_chars (strtod where the C++
// library lacks it for doubles), with the out-of-range results made into
// infinities and signed zeros.
double todouble_slow(const token& t);

// Clinger's fast path: an integer of at most 2^53 and a power of ten of at
// most 10^22 are both exact doubles, so one IEEE multiplication or division
// rounds the exact product or quotient once, to nearest. Zero digits give
// +0 either way, and the sign is then set on the bits, so "-0" is -0.
// w * 10^e, negated when neg is 1, for w <= 2^53 and a = |e| <= 22.
inline double clinger(std::uint64_t w, std::int32_t e, std::uint32_t a, std::uint64_t neg) {
  // w <= 2^53 fits a signed integer, whose conversion is one instruction
  // on x86-64 (an unsigned one takes a branch and more).
  double m = static_cast<double>(static_cast<std::int64_t>(w));
  double p = exact10[a];
  // Both, then a select on the bits: the sign of e is data, not a pattern
  // the branch predictor could learn.
  std::uint64_t up = std::bit_cast<std::uint64_t>(m * p);
  std::uint64_t dn = std::bit_cast<std::uint64_t>(m / p);
  std::uint64_t sel = -static_cast<std::uint64_t>(e >= 0);
  return std::bit_cast<double>((up & sel) | (dn & ~sel) | (neg << 63));
}

// Eisel and Lemire's method, as fast_float has it: w * 10^q, negated when
// neg is 1, for any w < 2^64 and any q, rounded to nearest (ties to even)
// into v; false in the rare case that it cannot decide from 128 bits of
// the product (the slow path then does).
//
// w shifted to the top of 64 bits times the first 128 bits of 5^q gives
// w * 5^q's first 64 bits and enough of the next ones to round: the
// double's 53 bits and one more for rounding come from the top word, and
// ties (possible only for -4 <= q <= 23, where w * 5^q can be exact) show
// as a low word of at most 1. 2^q's part goes to the exponent, with
// log2(10^q) = q * 217706 / 2^16 rounded down for |q| <= 1000 or so.
//
// neardouble: whether the digits often lie next to a double (a long printed
// expansion of one, %f with many decimals): then the low bits' test below
// holds about half the time, at random, and is taken on the bits rather
// than by a branch. The groups' conversions (convertfar()) keep the
// branch: most of what they convert are short tokens, where it is seldom
// taken, and a %.16e column, every token of which comes here, lost time
// to the bit form.
template <bool neardouble = true>
inline bool eiselemire(std::uint64_t w, std::int32_t q, std::uint64_t neg, double& v) {
  std::uint64_t bits;
  if (w == 0 || q < pow5x128min) {
    bits = 0;
  } else if (q > pow5x128max) {
    bits = std::uint64_t{0x7FF} << 52;
  } else {
    int lz = std::countl_zero(w);
    w <<= lz;
    const bits128& p = pow5x128[static_cast<std::size_t>(q - pow5x128min)];
    unsigned __int128 first = static_cast<unsigned __int128>(w) * p.hi;
    std::uint64_t hi = static_cast<std::uint64_t>(first >> 64), lo = static_cast<std::uint64_t>(first);
    // Below the 55 bits kept, all ones: a carry from the lower product
    // could change them, and it is added.
    bool low9 = (hi & 0x1FF) == 0x1FF;
    if (neardouble || low9) {
      unsigned __int128 second = static_cast<unsigned __int128>(w) * p.lo;
      std::uint64_t shi = static_cast<std::uint64_t>(second >> 64) & -static_cast<std::uint64_t>(low9);
      lo += shi;
      hi += lo < shi;
      // Still all ones after the carry: the rest of 5^q could carry too.
      // Proven needless (Mushtak and Lemire), kept as the cheap guard.
      if ((low9 & (lo == ~std::uint64_t{0})) && (q < -27 || q > 55)) return false;
    }
    int upper = static_cast<int>(hi >> 63);
    int shift = upper + 64 - 52 - 3;
    std::uint64_t m = hi >> shift;
    std::int32_t e2 = ((217706 * q) >> 16) + 63 + upper - lz + 1023;
    if (e2 <= 0) {
      // Subnormal, or zero: no ties in this range.
      if (-e2 + 1 >= 64) {
        bits = 0;
      } else {
        m >>= -e2 + 1;
        m += m & 1;
        m >>= 1;
        bits = m;  // a carry into bit 52 makes it the least normal value
      }
    } else {
      // A tie rounds to even: the bits below those kept are exactly one
      // half. Only a low word of at most 1 may be one (seldom, Clinger's
      // case apart); the rest is tested on the bits, not step by step,
      // since those steps' outcomes vary from one number to the next.
      if (lo <= 1) [[unlikely]] {
        bool tie = (q >= -4) & (q <= 23) & ((m & 3) == 1) & ((m << shift) == hi);
        m &= ~static_cast<std::uint64_t>(tie);
      }
      m += m & 1;
      m >>= 1;
      if (m >= std::uint64_t{2} << 52) {
        m = std::uint64_t{1} << 52;
        ++e2;
      }
      m &= ~(std::uint64_t{1} << 52);
      bits = e2 >= 0x7FF ? std::uint64_t{0x7FF} << 52 : m | static_cast<std::uint64_t>(e2) << 52;
    }
  }
  v = std::bit_cast<double>(bits | neg << 63);
  return true;
}

// The tokens of a group that lie beyond Clinger's case, bit j of far for
// token j, converted again from their parts: the group converts all of
// them Clinger's way (a wrong value where the case does not hold), then
// these few are put right. False where the method cannot decide one; the
// caller then reads the group another way.
inline bool convertfar(unsigned far, const std::uint64_t* w, const std::int32_t* e, const std::uint64_t* neg,
                       double* out) {
  for (; far; far &= far - 1) {
    int j = std::countr_zero(far);
    if (!eiselemire<false>(w[j], e[j], neg[j], out[j])) return false;
  }
  return true;
}

// The value of a token with at least one digit, rounded to nearest: by
// Clinger's path where it holds, else by Eisel and Lemire's where the
// digits fit 64 bits, else by the slow path.
inline double todouble(const token& t) {
  int nd = t.nint + t.nfrac;
  std::int32_t e = t.exp - t.nfrac;
  std::uint32_t a = static_cast<std::uint32_t>(e < 0 ? -e : e);
  if (nd <= 19 && t.w <= (std::uint64_t{1} << 53) && a <= 22) [[likely]]
    return clinger(t.w, e, a, t.neg);
  double v;
  if (nd <= 19 && eiselemire(t.w, e, t.neg, v)) return v;
  return todouble_slow(t);
}

}  // namespace textio
