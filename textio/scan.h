// SPDX-License-Identifier: MIT
// Token scanner: finds the parts of one number token in the input grammar.
//
// It only locates and counts; textio/todouble turns the parts into a value.
// Byte classes are fixed here, with no locale: white space is blank, tab,
// LF, VT, FF and CR; digits are 0-9; the point is always '.'.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "textio/platform.h"

namespace textio {

// Bytes after the sign that one token may take; the next byte stops it.
constexpr int toklimit = 349;
// What a scan may look at from a token's first byte: the sign, the token
// and the stop byte after it.
constexpr std::size_t tokspan = 1 + toklimit + 1;

inline bool isws(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }
inline bool isdig(unsigned char c) { return static_cast<unsigned char>(c - '0') < 10; }

struct token {
  const unsigned char* text;  // first byte after the sign
  const unsigned char* mend;  // end of integer and fraction digits (with the point)
  const unsigned char* end;   // end of the token: the stop byte
  bool neg;
  int nint;                   // integer digits
  int nfrac;                  // fraction digits
  bool hasexp;                // exponent letter followed by digits
  std::int32_t exp;           // exponent value, clamped to +-99999
  std::uint64_t w;            // the digits as an integer, exact when nint + nfrac <= 19
};

// Scans from p, which points at the byte after the white space. The bytes
// from p on are either a zero byte at the end of the data or at least a full
// token span, so no loop runs past the data. Returns the count of digits
// before the exponent: 0 means no number (t.end is then the stop byte).
inline int scan(const unsigned char* p, token& t) {
  t.neg = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  t.text = p;
  const unsigned char* lim = p + toklimit;
  std::uint64_t w = 0;
  const unsigned char* q = p;
  while (q < lim && isdig(*q)) w = w * 10 + (*q++ - '0');
  t.nint = static_cast<int>(q - p);
  t.nfrac = 0;
  if (q < lim && *q == '.') {
    const unsigned char* f = ++q;
    while (q < lim && isdig(*q)) w = w * 10 + (*q++ - '0');
    t.nfrac = static_cast<int>(q - f);
  }
  t.w = w;
  t.mend = q;
  t.hasexp = false;
  t.exp = 0;
  int nd = t.nint + t.nfrac;
  if (nd > 0 && q < lim && (*q == 'e' || *q == 'E')) {
    ++q;
    bool eneg = false;
    if (q < lim && (*q == '+' || *q == '-')) eneg = *q++ == '-';
    std::int32_t x = 0;
    const unsigned char* d = q;
    while (q < lim && isdig(*q)) {
      if (x < 99999) x = x * 10 + (*q - '0');
      ++q;
    }
    if (x > 99999) x = 99999;  // beyond any double either way
    t.hasexp = q != d;
    t.exp = eneg ? -x : x;
  }
  t.end = q;
  return nd;
}

// ---------------------------------------------------------------------------
// Pieces of the block reader (textio/readblock.inc) that need no more than
// SSE2: byte classes 16 at a time and digits 8 at a time.
//
// Real data mix token shapes (signs, points, exponents, run lengths) from
// one token to the next, so the byte loops above mispredict a few times a
// token. The block reader classifies many bytes at once instead and takes
// every token's parts from the class bitmaps, reading the common tokens
// without a branch per byte; scan() stays the reference and reads the rest.

#if DATAFAN_SSE2
// Bytes of one block: four SSE2 vectors.
constexpr int block = 64;
static_assert(block == 4 * sizeof(__m128i), "a block is four vectors");

// Value of the n <= 8 digits at p (the bytes after them may be anything).
inline std::uint64_t digits8(const unsigned char* p, int n) {
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  x ^= 0x3030303030303030ULL;  // digits to 0..9, without borrows
  // The first byte, the most significant digit, sits lowest: shifting left
  // drops the bytes after the run and puts zero digits in front (in two
  // steps, so that n = 0 shifts by 64 without undefined behaviour).
  x <<= 4 * (8 - n);
  x <<= 4 * (8 - n);
  // Pairs, quads, then eight digits, by multiplies (as in fast_float).
  x = x * 10 + (x >> 8);
  x = (((x & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
       (((x >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >> 32;
  return static_cast<std::uint32_t>(x);
}

// Value of the n <= 16 digits at p.
inline std::uint64_t digits16(const unsigned char* p, int n) {
  if (n <= 8) return digits8(p, n);
  return digits8(p, n - 8) * 100000000 + digits8(p + n - 8, 8);
}

inline constexpr std::uint64_t pow10u[17] = {1,
                                             10,
                                             100,
                                             1000,
                                             10000,
                                             100000,
                                             1000000,
                                             10000000,
                                             100000000,
                                             1000000000,
                                             10000000000,
                                             100000000000,
                                             1000000000000,
                                             10000000000000,
                                             100000000000000,
                                             1000000000000000,
                                             10000000000000000};

// Bytes in [a, a + n] of v, as 0xFF.
inline __m128i inrange(__m128i v, char a, char n) {
  __m128i d = _mm_sub_epi8(v, _mm_set1_epi8(a));
  return _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(n)), d);
}

// The classes of 16 bytes, as 0xFF per byte.
struct vclasses {
  __m128i ws, dig, dot, exp, sign, minus;
};

inline vclasses vclassify(const unsigned char* p) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  auto eq = [&](char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
  return {_mm_or_si128(eq(' '), inrange(v, 0x09, 4)),
          inrange(v, '0', 9),
          eq('.'),
          _mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('e')),
          _mm_or_si128(eq('+'), eq('-')),
          eq('-')};
}

// One bit a byte of a block, its first byte lowest.
inline std::uint64_t bits4(__m128i a, __m128i b, __m128i c, __m128i d) {
  auto m = [](__m128i v) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(v))); };
  return m(a) | (m(b) << 16) | (m(c) << 32) | (m(d) << 48);
}
#endif

}  // namespace textio
