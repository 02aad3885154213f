// SPDX-License-Identifier: MIT
// Single-precision values, exactly, in integer arithmetic: the fallback of
// the fast float path (textio/write/putf.h) for values near a tie.
//
// A finite nonzero float is v = m * 2^e with m < 2^24 and -149 <= e <= 104.
// With E an estimate of the decimal exponent of v's first digit and
// s = 16 - E, the 17-digit rounding needs d = floor(v * 10^s) and whether
// the rest is at least one half. Both come out exact:
// - s >= 0: v * 10^s = m * 5^s * 2^(e+s). m * 5^s is an exact integer: one
//   64 x 64 -> 128-bit product while 5^s < 2^64 (s <= 27), three limbs up to
//   5^63. Multiplying by 2^(e+s) is a shift, and when it shifts right the
//   first bit shifted out is the half.
// - s < 0 (v >= 10^17): e + s >= 11, so v * 10^s = (m * 2^(e+s)) / 5^-s, an
//   integer below 2^106 divided by 5^-s <= 5^23; quotient and remainder are
//   exact in 128-bit arithmetic, and the rest is a half or more when twice
//   the remainder reaches the divisor.
// Rounding half-up is then adding the half bit; the decimal roundings that
// follow work on the 17-digit integer alone.
#include <bit>
#include <cstdint>

#include "textio/write/format.h"
#include "textio/platform.h"
#include "textio/write/pow5.h"
#include "textio/write/render.h"

namespace textio {

static constexpr std::uint64_t p16 = 10000000000000000ULL;
static constexpr std::uint64_t p17 = 100000000000000000ULL;

// floor(m * 2^e * 10^s) and its half bit.
static inline std::uint64_t floorscaled(std::uint32_t m, int e, int s, bool& half) {
  if (s < 0) {
    u128 x = static_cast<u128>(m) << (e + s);
    std::uint64_t div = pow5[-s].w[0];
    std::uint64_t q = static_cast<std::uint64_t>(x / div);
    std::uint64_t r = static_cast<std::uint64_t>(x - static_cast<u128>(q) * div);
    half = 2 * r >= div;
    return q;
  }
  int t = e + s;
  if (t >= 0) {  // v * 10^s < 10^18 and m * 5^s is part of it: one limb
    half = false;
    return (m * pow5[s].w[0]) << t;
  }
  int k = -t;  // 1 <= k < 192
  if (s <= 27 && k < 128) {
    u128 n = static_cast<u128>(pow5[s].w[0]) * m;
    half = (n >> (k - 1)) & 1;
    return static_cast<std::uint64_t>(n >> k);
  }
  const limb3& f = pow5[s];
  std::uint64_t n[3];
  u128 c = static_cast<u128>(f.w[0]) * m;
  n[0] = static_cast<std::uint64_t>(c);
  c = (c >> 64) + static_cast<u128>(f.w[1]) * m;
  n[1] = static_cast<std::uint64_t>(c);
  c = (c >> 64) + static_cast<u128>(f.w[2]) * m;
  n[2] = static_cast<std::uint64_t>(c);
  int i = k >> 6, r = k & 63;
  std::uint64_t lo = n[i], hi = i < 2 ? n[i + 1] : 0;
  std::uint64_t q = r ? (lo >> r) | (hi << (64 - r)) : lo;
  int h = k - 1;
  half = (n[h >> 6] >> (h & 63)) & 1;
  return q;
}

char* putfint(char* p, float fv) {
  std::uint32_t b = std::bit_cast<std::uint32_t>(fv);
  bool neg = b >> 31;
  std::uint32_t frac = b & 0x7FFFFF;
  unsigned ex = (b >> 23) & 0xFF;
  if (ex == 0xFF) return putspecial(p, neg, frac != 0, (frac >> 22) & 1, frac == 1u << 22);
  if (ex == 0 && frac == 0) return putdigits(p, 0, 0);  // either zero: no sign
  std::uint32_t m = ex ? frac | 0x800000 : frac;
  int e = ex ? static_cast<int>(ex) - 150 : -149;
  // The data decide the branches below about half the time each, so they
  // are written as selects.
  *p = '-';
  p += neg;

  // floor(log10(2^lb)) by 78913 / 2^18 ~ log10(2); exact for |lb| < 1650.
  // v lies in [2^lb, 2^(lb+1)), so its decimal exponent is E or E + 1.
  int lb = e + 31 - std::countl_zero(m);
  int E = (lb * 78913) >> 18;
  bool half;
  std::uint64_t d = floorscaled(m, e, 16 - E, half);
  // One decade up when d has 18 digits: floor(x / 10) = floor(d / 10), and
  // the rest of x / 10 reaches a half exactly when d's last digit is 5 or
  // more, whatever x's fraction below d was.
  bool up = d >= p17;
  std::uint64_t d10 = d / 10;
  half = up ? d - 10 * d10 >= 5 : half;
  d = up ? d10 : d;
  E += up;

  d += half;  // 17 digits, half-up
  if (d == p17) [[unlikely]] {
    d = p16;
    ++E;
  }
  std::uint64_t q = d / 1000000000;  // 8 digits, half-up
  q += d - q * 1000000000 >= 500000000;
  if (q == 100000000) [[unlikely]] {
    q = 10000000;
    ++E;
  }
  return putdigits(p, static_cast<unsigned>(q), E);
}

}  // namespace textio
