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
// Block scanner: the common tokens of a 64-byte block, all token starts at
// once and no branch per byte.
//
// Real data mix token shapes (signs, points, exponents, run lengths) from
// one token to the next, so the byte loops above mispredict a few times a
// token. Here every byte of a block is classified at once (SSE2). The start
// of every token comes from the white-space bitmap (a byte that is not
// white space after one that is), so the step from one token to the next is
// a bit scan; each part of a token is a count of trailing bits in a mask (a
// part that is absent counts 0 and moves nothing), independent of the other
// tokens. The result is the token that scan() finds; a token the block
// cannot settle (no digits, runs too long for the integer arithmetic, a
// stop byte outside the block) goes to a block of its own, then to scan().

#if DATAFAN_SSE2
// Bytes of one block: four SSE2 vectors. Blocks are classified only where a
// token span of data follows, which covers the block and the 8-byte digit
// loads that may start at its last byte.
constexpr int block = 64;
static_assert(block == 4 * sizeof(__m128i) && block + 8 <= tokspan, "a block and its digit loads lie in one span");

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

// Byte classes of a block, one bit a byte, the block's first byte lowest.
struct classes {
  std::uint64_t ws, dig, dot, exp, sign, minus;
};

// Bytes in [a, a + n] of v, as 0xFF.
inline __m128i inrange(__m128i v, char a, char n) {
  __m128i d = _mm_sub_epi8(v, _mm_set1_epi8(a));
  return _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(n)), d);
}

// The six classes of 16 bytes, as 0xFF per byte.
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

inline std::uint64_t bits4(__m128i a, __m128i b, __m128i c, __m128i d) {
  auto m = [](__m128i v) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(v))); };
  return m(a) | (m(b) << 16) | (m(c) << 32) | (m(d) << 48);
}

// A block's classes, with the last byte's bit cleared in every class but
// white space: a token part never runs into it, so positions stay below 64
// (every shift is defined) and a token is settled only when its stop byte
// lies before it (bytes 0 to blocklimit - 1).
constexpr int blocklimit = block - 1;
inline classes classify(const unsigned char* p) {
  vclasses a = vclassify(p), b = vclassify(p + 16), c = vclassify(p + 32), d = vclassify(p + 48);
  constexpr std::uint64_t keep = ~(std::uint64_t{1} << blocklimit);
  return {bits4(a.ws, b.ws, c.ws, d.ws),
          bits4(a.dig, b.dig, c.dig, d.dig) & keep,
          bits4(a.dot, b.dot, c.dot, d.dot) & keep,
          bits4(a.exp, b.exp, c.exp, d.exp) & keep,
          bits4(a.sign, b.sign, c.sign, d.sign) & keep,
          bits4(a.minus, b.minus, c.minus, d.minus) & keep};
}

// Length of the run of set bits of m from position i < 64.
inline int run(std::uint64_t m, int i) { return std::countr_zero(~(m >> i)); }

// The token that starts at offset st of the block at p, classified as c.
// Returns the offset of its stop byte, or -1 when the block cannot settle
// it; t is then what scan() gives for the token. Each step moves only over
// set bits, and no class but white space has a bit at blocklimit, so no
// position passes it.
inline int scanat(const classes& c, const unsigned char* p, int st, token& t) {
  int sg = static_cast<int>((c.sign >> st) & 1);
  int i0 = st + sg;
  int nint = run(c.dig, i0);
  int i1 = i0 + nint;
  int i2 = i1 + static_cast<int>((c.dot >> i1) & 1);
  int nfrac = run(c.dig, i2);  // 0 without a point: i2 is no digit
  int i3 = i2 + nfrac;
  int ex = static_cast<int>((c.exp >> i3) & 1);
  int i4 = i3 + ex;
  int es = ex & static_cast<int>((c.sign >> i4) & 1);
  int i5 = i4 + es;
  int nexp = run(c.dig, i5);  // 0 without a letter: i3 is no digit
  int i6 = i5 + nexp;
  if (i6 >= blocklimit || nint + nfrac == 0 || nint > 16 || nfrac > 16 || nexp > 8) return -1;
  // The reader goes on from where this token ends. Through the grammar
  // steps above that is a long chain of dependent steps; the first white
  // space after the token start is a short one, and it is the same place
  // unless the token stops at a byte that is not white space. Taking it on
  // a predicted branch lets the next step start early; the compare keeps it
  // exact.
  int sp = st + std::countr_zero(c.ws >> st);  // 64 - st when there is none
  if (sp == i6) [[likely]] {
    asm("" : "+r"(sp));  // keep the short chain: sp, not i6, sets the end
    i6 = sp;
  }
  t.neg = (c.minus >> st) & static_cast<std::uint64_t>(sg);
  t.text = p + i0;
  t.nint = nint;
  t.nfrac = nfrac;
  t.w = digits16(p + i0, nint) * pow10u[nfrac] + digits16(p + i2, nfrac);
  t.mend = p + i3;
  std::int32_t x = static_cast<std::int32_t>(digits8(p + i5, nexp));
  if (x > 99999) x = 99999;
  t.hasexp = nexp > 0;
  t.exp = ((c.minus >> i4) & static_cast<std::uint64_t>(es)) ? -x : x;
  t.end = p + i6;
  return i6;
}
#endif

}  // namespace textio
