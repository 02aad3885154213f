// SPDX-License-Identifier: MIT
// Token scanner: finds the parts of one number token in the input grammar.
//
// It only locates and counts; textio/read/convert turns the parts into a value.
// The byte classes (textio/byteclass.h) have no locale; the point is always
// '.'.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "textio/byteclass.h"
#include "textio/platform.h"

namespace textio {

// Bytes after the sign that one token may take; a longer run of number
// bytes is no number (scan, below).
constexpr int toklimit = 349;
// What a scan may look at from a token's first byte: the sign, the token
// and the stop byte after it.
constexpr std::size_t tokspan = 1 + toklimit + 1;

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
//
// A token never takes more than toklimit bytes after its sign. When the
// byte at the limit is one the token would take next, the run of number
// bytes is longer than a token may be: cutting it would make two numbers of
// what the data hold as one, so it is no number at all, and nothing is
// taken (t.end is p, its sign included), so that every later reading stops
// there too. That byte is inside the token span, so it is always held.
inline int scan(const unsigned char* p, token& t) {
  const unsigned char* start = p;
  t.neg = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  t.text = p;
  const unsigned char* lim = p + toklimit;
  bool cut = false;
  const unsigned char* q = p;
  // Whether the token takes the byte at q: it would, and it is within the
  // limit. A byte it would take at the limit cuts it.
  auto takes = [&](bool would) {
    cut |= would && q == lim;
    return would && q < lim;
  };
  std::uint64_t w = 0;
  while (takes(isdig(*q))) w = w * 10 + (*q++ - '0');
  t.nint = static_cast<int>(q - p);
  t.nfrac = 0;
  if (takes(*q == '.')) {
    const unsigned char* f = ++q;
    while (takes(isdig(*q))) w = w * 10 + (*q++ - '0');
    t.nfrac = static_cast<int>(q - f);
  }
  t.w = w;
  t.mend = q;
  t.hasexp = false;
  t.exp = 0;
  int nd = t.nint + t.nfrac;
  if (nd > 0 && takes(*q == 'e' || *q == 'E')) {
    ++q;
    bool eneg = false;
    if (takes(*q == '+' || *q == '-')) eneg = *q++ == '-';
    std::int32_t x = 0;
    const unsigned char* d = q;
    while (takes(isdig(*q))) {
      if (x < 99999) x = x * 10 + (*q - '0');
      ++q;
    }
    if (x > 99999) x = 99999;  // beyond any double either way
    t.hasexp = q != d;
    t.exp = eneg ? -x : x;
  }
  if (cut) {
    t.end = start;
    return 0;
  }
  t.end = q;
  return nd;
}

}  // namespace textio
