// SPDX-License-Identifier: MIT
// Token scanner: finds the parts of one number token in the input grammar.
//
// It only locates and counts; textio/read/convert turns the parts into a value.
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

constexpr bool isws(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }
constexpr bool isdig(unsigned char c) { return static_cast<unsigned char>(c - '0') < 10; }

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

}  // namespace textio
