// SPDX-License-Identifier: MIT
// Output line format: one value as "%14.7e" with three-digit exponents,
// half-up decimal rounding and the system's texts for infinities and
// not-a-number values. Lines are textio/write/outbuf.h's.
#pragma once

namespace textio {

// Longest rendered value and line, in bytes.
constexpr int valmax = 15;
constexpr int linemax = 2 * valmax + 3;

}  // namespace textio

// putf, putfint: single precision; putdouble: double precision (-d).
#include "textio/write/putf.h"
#include "textio/write/putdouble.h"
