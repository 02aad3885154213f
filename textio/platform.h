// SPDX-License-Identifier: MIT
// Platform facts that the fast paths rely on, checked in one place.
//
// - 128-bit integers: the renderer's exact products (64 x 64 -> 128 bits).
// - Little-endian bytes: the digit and class bitmaps read bytes in memory
//   order, the first byte lowest.
// - IEEE 754 binary64 and binary32, evaluated in their own precision
//   (FLT_EVAL_METHOD 0): Clinger's conversion and the narrowing to single
//   precision round exactly once.
// - SSE2 on x86-64: the SSE2 block reader and the line-feed count.
//   Defining DATAFAN_PORTABLE builds the portable paths alone.
// - AVX2 (with BMI1/2, SSSE3, SSE4.1), and AVX-512: further builds of the
//   block reader (BW, VL, DQ, VBMI, VBMI2, BITALG) and of the column
//   renderer (BW, VL, DQ, IFMA), each in its own source file, compiled for
//   its instruction sets in a target region and chosen at start-up when the
//   processor has them (textio/simd.h).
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

// Target regions: code between DF_TARGET_BEGIN and DF_TARGET_END is
// compiled for the named instruction sets, and must run only where the
// processor has them. Such code sits in a namespace of its own, so that no
// inline function of a region can stand in for the baseline one.
#if DATAFAN_SSE2 && defined(__x86_64__)
#define DATAFAN_X86LEVELS 1
#include <immintrin.h>
#define DF_TARGET_AVX2 "avx2,bmi,bmi2,popcnt,sse4.1,ssse3"
#define DF_TARGET_AVX512READ \
  "avx512f,avx512bw,avx512vl,avx512dq,avx512vbmi,avx512vbmi2,avx512bitalg,avx2,bmi,bmi2,popcnt,sse4.1,ssse3"
#define DF_TARGET_AVX512COLUMN "avx512f,avx512bw,avx512vl,avx512dq,avx512ifma,avx2,bmi,bmi2,popcnt,sse4.1,ssse3"
#define DF_PRAGMA(x) _Pragma(#x)
#if defined(__clang__)
#define DF_TARGET_BEGIN(t) DF_PRAGMA(clang attribute push(__attribute__((target(t))), apply_to = function))
#define DF_TARGET_END DF_PRAGMA(clang attribute pop)
#else
#define DF_TARGET_BEGIN(t) DF_PRAGMA(GCC push_options) DF_PRAGMA(GCC target(t))
#define DF_TARGET_END DF_PRAGMA(GCC pop_options)
#endif
#else
#define DATAFAN_X86LEVELS 0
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
