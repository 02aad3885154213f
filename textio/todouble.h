// Conversion of a scanned number token to the nearest double.
#pragma once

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
  // division rounds the exact quotient or product once, to nearest.
  int nd = t.nint + t.nfrac;
  if (nd <= 19 && t.w <= (std::uint64_t{1} << 53)) {
    int e = t.exp - t.nfrac;
    double m = static_cast<double>(t.w);
    double v;
    if (t.w == 0)
      v = 0.0;
    else if (e >= 0 && e <= 22)
      v = m * exact10[e];
    else if (e < 0 && e >= -22)
      v = m / exact10[-e];
    else
      return todouble_slow(t);
    return t.neg ? -v : v;
  }
  return todouble_slow(t);
}

}  // namespace textio
