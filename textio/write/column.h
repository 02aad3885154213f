// SPDX-License-Identifier: MIT
// A column of single-precision values rendered into fixed slots, many at a
// time: the texts that the output lines are then assembled from.
#pragma once

#include "textio/write/render.h"

namespace textio {

// A value's text in a slot of slotspan bytes, moved whole (one fixed-size
// move) and advanced by its length.
constexpr int slotspan = 16;
static_assert(slotspan >= valmax, "a slot holds the longest value");

// Renders v[0] to v[n - 1] into slots[i * slotspan] onward, with their
// lengths in len[i]: the texts putf gives, bytes after them unspecified.
// The build that textio/simd.h chose: with AVX-512 (and its 52-bit
// multiplies) sixteen values a step, with AVX2 eight; else four side by side
// in plain integers.
void putcol(const float* v, int n, char* slots, unsigned char* len);

// Double-precision values in slots of dslotspan bytes: the texts
// putdouble gives, four values side by side (column_double.cpp); and value
// by value through putdouble, its reference.
constexpr int dslotspan = 32;
static_assert(dslotspan >= dvalmax, "a slot holds the longest value");
void putcol(const double* v, int n, char* slots, unsigned char* len);
void putcol_slow(const double* v, int n, char* slots, unsigned char* len);

// Value by value through putf: the reference of the others.
void putcol_slow(const float* v, int n, char* slots, unsigned char* len);

// The builds (textio/write/column_*.cpp); the x86 ones where
// DATAFAN_X86LEVELS is 1.
namespace portable {
void putcol(const float* v, int n, char* slots, unsigned char* len);
}
namespace avx512 {
void putcol(const float* v, int n, char* slots, unsigned char* len);
}
namespace avx2 {
void putcol(const float* v, int n, char* slots, unsigned char* len);
}

}  // namespace textio
