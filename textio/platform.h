// SPDX-License-Identifier: MIT
// Platform facts that the fast paths rely on, checked in one place.
//
// - 128-bit integers: the renderer's exact products (64 x 64 -> 128 bits).
// - Little-endian bytes: the digit and class bitmaps read bytes in memory
//   order, the first byte lowest.
// - IEEE 754 binary64 and binary32, evaluated in their own precision
//   (FLT_EVAL_METHOD 0): Clinger's conversion and the narrowing to single
//   precision round exactly once.
// - SSE2 on x86-64: the block scanner and the line-feed count. Defining
//   DATAFAN_PORTABLE builds the portable byte paths alone.
#pragma once

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <limits>

#if !defined(__SIZEOF_INT128__)
#error "datafan needs 128-bit integers (unsigned __int128): build on a 64-bit target with GCC or clang"
#endif
#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "datafan needs a little-endian target: the scanner's bitmaps read bytes in memory order"
#endif
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "datafan needs FLT_EVAL_METHOD 0 (no x87 excess precision): build for x86-64 or with -mfpmath=sse"
#endif
#if defined(__x86_64__) && !defined(__SSE2__)
#error "x86-64 without SSE2: the compiler flags are not what they seem"
#endif
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53,
              "datafan needs IEEE 754 binary64 doubles");
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<float>::digits == 24,
              "datafan needs IEEE 754 binary32 floats");

#if defined(__SSE2__) && !defined(DATAFAN_PORTABLE)
#define DATAFAN_SSE2 1
#include <emmintrin.h>
#else
#define DATAFAN_SSE2 0
#endif

namespace textio {
using u128 = unsigned __int128;
}

// Checks of the data structures' rules. Active where DATAFAN_CHECKS is
// defined (the sanitizer and fuzzing builds); free elsewhere.
#if defined(DATAFAN_CHECKS)
#define DF_ASSERT(c) \
  ((c) ? (void)0 : (std::fprintf(stderr, "%s:%d: rule broken: %s\n", __FILE__, __LINE__, #c), std::abort()))
#else
#define DF_ASSERT(c) ((void)0)
#endif
