// SPDX-License-Identifier: MIT
// Output line format: one value as "%14.7e" with three-digit exponents,
// half-up decimal rounding and the system's texts for infinities and
// not-a-number values. Lines are textio/write/outbuf.h's.
#pragma once

namespace textio {

// Longest rendered value and line, in bytes.
constexpr int valmax = 15;
constexpr int linemax = 2 * valmax + 3;

// Renders the single-precision value f at p (14 or 15 bytes) and returns
// the end: the format's text of f widened to double, computed on the 24-bit
// significand. For not-a-number patterns it renders the bits as they are,
// without the quieting that a hardware widening would apply. Inline: textio/write/putf.h.
inline char* putf(char* p, float f);

// The same in exact integer arithmetic throughout: putf's path for values
// near a tie, and its reference.
char* putfint(char* p, float f);

// Texts for an infinity or a not-a-number value, from its class bits, its
// name and zeros width characters after "1." ("1.#INF000e+000"; 16 for
// the double-precision texts).
char* putspecial(char* p, bool neg, bool nan, bool quiet, bool deflt, int width = 7);

}  // namespace textio

#include "textio/write/putf.h"
#include "textio/write/putdouble.h"
