// SPDX-License-Identifier: MIT
// The exact side of the double renderer (textio/write/putdouble.h): the
// comparison that settles the values near a tie, and the special texts.
#include <cstdint>
#include <cstring>

#include "textio/platform.h"
#include "textio/write/render.h"

namespace textio {

namespace {

// Unsigned integers of 1280 bits, low limb first: the largest side below
// is about 2^850 (m * 5^341, or q * 2^787).
constexpr int nlimb = 20;
struct bignum {
  std::uint64_t w[nlimb] = {};
};

void mulsmall(bignum& a, std::uint64_t f) {
  u128 c = 0;
  for (auto& x : a.w) {
    c += static_cast<u128>(x) * f;
    x = static_cast<std::uint64_t>(c);
    c >>= 64;
  }
  DF_ASSERT(c == 0);
}

// a * 5^k.
void mulpow5(bignum& a, int k) {
  constexpr std::uint64_t p27 = 7450580596923828125ULL;  // 5^27 < 2^63
  for (; k >= 27; k -= 27) mulsmall(a, p27);
  std::uint64_t f = 1;
  for (; k > 0; --k) f *= 5;
  mulsmall(a, f);
}

void shiftleft(bignum& a, int n) {
  int words = n / 64, bitsh = n % 64;
  DF_ASSERT(words < nlimb);
  for (int i = nlimb - 1; i >= 0; --i) {
    std::uint64_t x = i - words >= 0 ? a.w[i - words] : 0;
    std::uint64_t y = bitsh && i - words - 1 >= 0 ? a.w[i - words - 1] >> (64 - bitsh) : 0;
    a.w[i] = (bitsh ? x << bitsh : x) | y;
  }
}

bool notbelow(const bignum& a, const bignum& b) {
  for (int i = nlimb - 1; i >= 0; --i)
    if (a.w[i] != b.w[i]) return a.w[i] > b.w[i];
  return true;
}

}  // namespace

// m * 2^e * 10^s >= q / 2^h, both sides made integers:
// m * 5^s * 2^(e+s+h) against q, or m * 2^(e+s+h) against q * 5^-s.
bool doubleatleast(std::uint64_t m, int e, int s, std::uint64_t q, int h) {
  bignum a, b;
  a.w[0] = m;
  b.w[0] = q;
  if (s >= 0)
    mulpow5(a, s);
  else
    mulpow5(b, -s);
  int k = e + s + h;
  if (k >= 0)
    shiftleft(a, k);
  else
    shiftleft(b, -k);
  return notbelow(a, b);
}


}  // namespace textio
