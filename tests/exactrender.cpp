// SPDX-License-Identifier: MIT
// Any finite nonzero double, from its exact decimal expansion.
//
// v = m * 2^e. For e >= 0 the value is the integer m * 2^e; for e < 0 it is
// m * 5^-e / 10^-e, so its digits are those of the integer m * 5^-e with the
// point moved -e places. Either integer is built in base 10^9 limbs, which
// gives the digits directly; then the two half-up roundings are applied to
// the digits just as they are stated: to 17 digits on the 18th, then to 8
// on the 9th. Slow, exact and simple: it serves values that no float
// holds, and it is the reference that the float path is checked against.
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "textio/write/digittables.h"
#include "exactrender.h"
#include "textio/write/render.h"

namespace textio {

// m < 2^53 times 5^1074 has at most 767 digits: 86 limbs of 9 digits.
constexpr int xlimbs = 90;

// n = n * f for f < 2^32 (limbs below 10^9, so limb * f + carry < 2^64).
static int mulsmall(std::uint32_t* n, int len, std::uint32_t f) {
  std::uint64_t c = 0;
  for (int i = 0; i < len; ++i) {
    c += static_cast<std::uint64_t>(n[i]) * f;
    n[i] = static_cast<std::uint32_t>(c % 1000000000);
    c /= 1000000000;
  }
  while (c) {
    n[len++] = static_cast<std::uint32_t>(c % 1000000000);
    c /= 1000000000;
  }
  return len;
}

// The decimal digits of a finite nonzero double's magnitude, most
// significant first, at least 18 of them (zeros appended), and the
// exponent of the first; returns how many came from the value.
static int expand(double v, char* dg, int& E) {
  std::uint64_t b = std::bit_cast<std::uint64_t>(v);
  unsigned ex = static_cast<unsigned>(b >> 52) & 0x7FF;
  std::uint64_t m = b & ((std::uint64_t{1} << 52) - 1);
  int e;
  if (ex) {
    m |= std::uint64_t{1} << 52;
    e = static_cast<int>(ex) - 1075;
  } else {
    e = -1074;
  }

  std::uint32_t n[xlimbs];
  int len = 0;
  for (std::uint64_t x = m; x; x /= 1000000000) n[len++] = static_cast<std::uint32_t>(x % 1000000000);
  int shift = 0;  // value = n / 10^shift
  if (e >= 0) {
    for (int k = e; k > 0; k -= 29) len = mulsmall(n, len, std::uint32_t{1} << (k < 29 ? k : 29));
  } else {
    shift = -e;
    for (int k = -e; k > 0; k -= 13) {
      std::uint32_t f = 1;
      for (int i = 0; i < (k < 13 ? k : 13); ++i) f *= 5;
      len = mulsmall(n, len, f);
    }
  }

  // Digits, most significant first.
  int nd = 0;
  for (std::uint32_t x = n[len - 1]; x; x /= 10) dg[nd++] = static_cast<char>('0' + x % 10);
  for (int i = 0, j = nd - 1; i < j; ++i, --j) {
    char t = dg[i];
    dg[i] = dg[j];
    dg[j] = t;
  }
  for (int l = len - 2; l >= 0; --l) {
    std::uint32_t x = n[l];
    for (int i = 8; i >= 0; --i, x /= 10) dg[nd + i] = static_cast<char>('0' + x % 10);
    nd += 9;
  }
  E = nd - 1 - shift;
  for (int i = nd; i < 18; ++i) dg[i] = '0';
  return nd;
}

// Rounds the digits half-up to keep digits on the next one. A carry out of
// the first digit leaves 1 and zeros, one decade higher.
static void roundat(char* dg, int keep, int& E) {
  if (dg[keep] < '5') return;
  int i = keep - 1;
  while (i >= 0 && dg[i] == '9') dg[i--] = '0';
  if (i >= 0) {
    ++dg[i];
  } else {
    dg[0] = '1';
    ++E;
  }
}

char* putexact17(char* p, double v) {
  char dg[xlimbs * 9 + 20];
  int E;
  expand(v, dg, E);
  roundat(dg, 17, E);
  if (std::signbit(v)) *p++ = '-';
  *p++ = dg[0];
  *p++ = '.';
  for (int i = 1; i < 17; ++i) *p++ = dg[i];
  int a = E < 0 ? -E : E;  // at most 324
  const char ex[5] = {'e', E < 0 ? '-' : '+', static_cast<char>('0' + a / 100), static_cast<char>('0' + a / 10 % 10),
                      static_cast<char>('0' + a % 10)};
  for (char c : ex) *p++ = c;
  return p;
}

char* putexact(char* p, double v) {
  bool neg = std::signbit(v);
  char dg[xlimbs * 9 + 20];
  int E;
  int nd = expand(v, dg, E);

  // Round to 17 digits on the 18th (where there is one), then to 8 on the
  // 9th, both half-up.
  if (nd > 17) roundat(dg, 17, E);
  roundat(dg, 8, E);
  unsigned q = 0;
  for (int i = 0; i < 8; ++i) q = q * 10 + static_cast<unsigned>(dg[i] - '0');
  if (neg) *p++ = '-';
  return putdigits(p, q, E);
}

char* putd(char* p, double v) {
  std::uint64_t b = std::bit_cast<std::uint64_t>(v);
  bool neg = b >> 63;
  std::uint64_t frac = b & ((std::uint64_t{1} << 52) - 1);
  unsigned ex = static_cast<unsigned>(b >> 52) & 0x7FF;
  if (ex == 0x7FF)
    return putspecial(p, neg, frac != 0, (frac >> 51) & 1, frac == std::uint64_t{1} << 51);
  // A double that a float holds exactly takes the float path: same digits.
  float f = static_cast<float>(v);
  if (static_cast<double>(f) == v) return putf(p, f);
  return putexact(p, v);
}

}  // namespace textio
