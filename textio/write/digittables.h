// SPDX-License-Identifier: MIT
// Digit tables and the writer of the common "d.ddddddde+EEE" shape, shared
// by the float path and the exact path.
#pragma once

#include <array>
#include <cstring>

namespace textio {

// "00" to "99".
inline constexpr std::array<char, 200> pairs = [] {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[2 * i] = static_cast<char>('0' + i / 10);
    t[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

// "e+EEE" / "e-EEE" for exponents -399 to 399, 8 bytes a slot (5 used).
constexpr int expbias = 399;
inline constexpr std::array<char, 8 * (2 * expbias + 1)> exptxt = [] {
  std::array<char, 8 * (2 * expbias + 1)> t{};
  for (int e = -expbias; e <= expbias; ++e) {
    char* p = &t[8 * (e + expbias)];
    int m = e < 0 ? -e : e;
    p[0] = 'e';
    p[1] = e < 0 ? '-' : '+';
    p[2] = static_cast<char>('0' + m / 100);
    p[3] = static_cast<char>('0' + m / 10 % 10);
    p[4] = static_cast<char>('0' + m % 10);
  }
  return t;
}();

// q has 8 digits (10^7 <= q < 10^8, or 0 for zero): the first, the point,
// the other seven, then the exponent: 14 bytes.
inline char* putdigits(char* p, unsigned q, int e) {
  unsigned hi = q / 10000, lo = q % 10000;
  const char* a = &pairs[2 * (hi / 100)];
  p[0] = a[0];
  p[1] = '.';
  p[2] = a[1];
  std::memcpy(p + 3, &pairs[2 * (hi % 100)], 2);
  std::memcpy(p + 5, &pairs[2 * (lo / 100)], 2);
  std::memcpy(p + 7, &pairs[2 * (lo % 100)], 2);
  std::memcpy(p + 9, &exptxt[8 * (e + expbias)], 5);
  return p + 14;
}

}  // namespace textio
