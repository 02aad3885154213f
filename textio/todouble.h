// SPDX-License-Identifier: MIT
// Conversion of a scanned number token to the nearest double.
#pragma once

#include <bit>
#include <cstdint>

#include "textio/scan.h"

namespace textio {

// Exact powers of ten that a double holds: 10^0 to 10^22.
extern const double exact10[23];

// Slow path: any token, through std::from_chars, with the out-of-range
// results made into infinities and signed zeros.
double todouble_slow(const token& t);

// The value of a token with at least one digit, rounded to nearest.
inline double todouble(const token& t) {
  // Clinger's fast path: an integer of at most 2^53 and a power of ten of
  // at most 10^22 are both exact doubles, so one IEEE multiplication or
  // division rounds the exact product or quotient once, to nearest. Zero
  // digits give +0 either way, and the sign is then set on the bits, so
  // "-0" is -0.
  int nd = t.nint + t.nfrac;
  int e = t.exp - t.nfrac;
  unsigned a = static_cast<unsigned>(e < 0 ? -e : e);
  if (nd <= 19 && t.w <= (std::uint64_t{1} << 53) && a <= 22) [[likely]] {
    double m = static_cast<double>(t.w);
    double p = exact10[a];
    // Both, then a select on the bits: the sign of e is data, not a
    // pattern the branch predictor could learn.
    std::uint64_t up = std::bit_cast<std::uint64_t>(m * p);
    std::uint64_t dn = std::bit_cast<std::uint64_t>(m / p);
    std::uint64_t sel = -static_cast<std::uint64_t>(e >= 0);
    return std::bit_cast<double>((up & sel) | (dn & ~sel) | (static_cast<std::uint64_t>(t.neg) << 63));
  }
  return todouble_slow(t);
}

}  // namespace textio
