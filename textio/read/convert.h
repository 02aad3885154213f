// SPDX-License-Identifier: MIT
// Conversion of a scanned number token to the nearest double.
#pragma once

#include <bit>
#include <cstdint>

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

// The value of a token with at least one digit, rounded to nearest.
inline double todouble(const token& t) {
  int nd = t.nint + t.nfrac;
  std::int32_t e = t.exp - t.nfrac;
  std::uint32_t a = static_cast<std::uint32_t>(e < 0 ? -e : e);
  if (nd <= 19 && t.w <= (std::uint64_t{1} << 53) && a <= 22) [[likely]]
    return clinger(t.w, e, a, t.neg);
  return todouble_slow(t);
}

}  // namespace textio
