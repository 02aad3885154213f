// SPDX-License-Identifier: MIT
// Tables of the float renderer, computed at compile time in exact integer
// arithmetic (as textio/write/pow5.h's are).
//
// p10m[k - p10kmin], p10b[k - p10kmin]: 10^k = p10m * 2^p10b, p10m the
// first 63 bits of 10^k (truncated: 2^62 <= p10m < 2^63), for k from -31 to
// 52, the scales 7 - E that bring a float's value to eight integer digits.
//
// pow10f[E - pow10fmin]: the bits of the least float not below 10^E, for E
// from -45 to 39 (above the largest float: the bits of infinity). Positive
// floats order as their bits, so v >= 10^E exactly when bits(v) >= entry.
#pragma once

#include <array>
#include <cstdint>

namespace textio {

namespace pow10detail {

// Unsigned integers of 320 bits, low limb first: enough for every product
// below (at most m * 2^149 * 10^39 < 2^304).
constexpr int limbs = 5;
struct big {
  std::uint64_t w[limbs] = {};
};

constexpr big one() {
  big a;
  a.w[0] = 1;
  return a;
}

constexpr void mulsmall(big& a, std::uint64_t f) {  // f < 2^32
  std::uint64_t carry = 0;
  for (auto& x : a.w) {
    std::uint64_t lo = (x & 0xFFFFFFFF) * f + carry;
    std::uint64_t hi = (x >> 32) * f + (lo >> 32);
    x = (lo & 0xFFFFFFFF) | (hi << 32);
    carry = hi >> 32;
  }
}

constexpr void shl(big& a, int n) {
  for (; n >= 64; n -= 64) {
    for (int i = limbs - 1; i > 0; --i) a.w[i] = a.w[i - 1];
    a.w[0] = 0;
  }
  if (n == 0) return;
  for (int i = limbs - 1; i > 0; --i) a.w[i] = (a.w[i] << n) | (a.w[i - 1] >> (64 - n));
  a.w[0] <<= n;
}

constexpr int cmp(const big& a, const big& b) {
  for (int i = limbs - 1; i >= 0; --i)
    if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
  return 0;
}

constexpr void sub(big& a, const big& b) {  // a >= b
  std::uint64_t borrow = 0;
  for (int i = 0; i < limbs; ++i) {
    std::uint64_t d = a.w[i] - b.w[i] - borrow;
    borrow = (a.w[i] < b.w[i]) || (a.w[i] - b.w[i] < borrow);
    a.w[i] = d;
  }
}

constexpr int bitlen(const big& a) {
  for (int i = limbs - 1; i >= 0; --i)
    for (int j = 63; j >= 0; --j)
      if ((a.w[i] >> j) & 1) return 64 * i + j + 1;
  return 0;
}

constexpr big pow10(int k) {  // k >= 0
  big a = one();
  for (int i = 0; i < k; ++i) mulsmall(a, 10);
  return a;
}

struct scale {
  std::uint64_t m;
  std::int16_t b;
};

// 10^k = m * 2^b, m truncated to 63 bits.
constexpr scale scaleof(int k) {
  if (k >= 0) {
    big x = pow10(k);
    int b = bitlen(x) - 63;
    if (b <= 0) return {x.w[0] << -b, static_cast<std::int16_t>(b)};
    std::uint64_t m = 0;
    for (int i = b + 62; i >= b; --i) m = (m << 1) | ((x.w[i / 64] >> (i % 64)) & 1);
    return {m, static_cast<std::int16_t>(b)};
  }
  // 10^k = 2^-s / D with D = 10^-k, 2^(L-1) < D < 2^L: floor(2^s / D) lies
  // in [2^62, 2^63) for s = 62 + L. Long division, a bit a step.
  big d = pow10(-k), r;
  int s = 62 + bitlen(d);
  std::uint64_t q = 0;
  for (int i = s; i >= 0; --i) {
    shl(r, 1);
    if (i == s) r.w[0] |= 1;
    q <<= 1;
    if (cmp(r, d) >= 0) {
      sub(r, d);
      q |= 1;
    }
  }
  return {q, static_cast<std::int16_t>(-s)};
}

// Whether the positive float of bits u (infinity included) is >= 10^E,
// p = 10^|E|: m * 2^e against 10^E, both sides made integers.
constexpr bool atleast(std::uint32_t u, int E, const big& p) {
  if (u >= 0x7F800000) return true;
  std::uint32_t ex = u >> 23, frac = u & 0x7FFFFF;
  big a = E < 0 ? p : one(), b = E < 0 ? one() : p;
  mulsmall(a, ex ? frac | 0x800000 : frac);
  int e = ex ? static_cast<int>(ex) - 150 : -149;
  if (e >= 0)
    shl(a, e);
  else
    shl(b, -e);
  return cmp(a, b) >= 0;
}

// The least positive bits u with atleast(u, E), by bisection.
constexpr std::uint32_t leastnotbelow(int E) {
  const big p = pow10(E < 0 ? -E : E);
  std::uint32_t lo = 0, hi = 0x7F800000;  // atleast(hi) holds
  while (lo < hi) {
    std::uint32_t mid = lo + (hi - lo) / 2;
    if (atleast(mid, E, p))
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

}  // namespace pow10detail

// floor(e log10 2), the decimal exponent of 2^e's first digit, by
// 78913 / 2^18 ~ log10(2): exact for |e| <= log10pow2max (checked below
// against exact integers), which covers every double's binary exponent.
// The column renderers' lanes multiply and shift by the same constants.
inline constexpr int log10pow2mul = 78913, log10pow2shift = 18, log10pow2max = 1650;
constexpr int floorlog10pow2(int e) { return (e * log10pow2mul) >> log10pow2shift; }

namespace pow10detail {

// For e from 0 to log10pow2max, k, the largest with 10^k <= 2^e, followed
// as 2^e doubles; floor(-e log10 2) is then -k - 1, 2^e being no power of
// ten for e > 0.
constexpr bool log10pow2exact() {
  constexpr int n = 27;  // 1728 bits: 2^1650 and 10^497 fit
  std::uint64_t two[n] = {1}, ten[n] = {10};  // 2^e and 10^(k + 1)
  auto notbelow = [](const std::uint64_t* a, const std::uint64_t* b) {  // a >= b
    for (int i = n - 1; i >= 0; --i)
      if (a[i] != b[i]) return a[i] > b[i];
    return true;
  };
  int k = 0;
  for (int e = 0; e <= log10pow2max; ++e) {
    if (e > 0)
      for (int i = n - 1; i >= 0; --i) two[i] = (two[i] << 1) | (i ? two[i - 1] >> 63 : 0);
    while (notbelow(two, ten)) {
      std::uint64_t carry = 0;
      for (auto& x : ten) {
        std::uint64_t lo = (x & 0xFFFFFFFF) * 10 + carry;
        std::uint64_t hi = (x >> 32) * 10 + (lo >> 32);
        x = (lo & 0xFFFFFFFF) | (hi << 32);
        carry = hi >> 32;
      }
      ++k;
    }
    if (floorlog10pow2(e) != k || (e > 0 && floorlog10pow2(-e) != -k - 1)) return false;
  }
  return true;
}

}  // namespace pow10detail

static_assert(pow10detail::log10pow2exact());
static_assert(log10pow2max * log10pow2mul < (1 << 30), "the lanes' 32-bit products do not overflow");

constexpr int p10kmin = -31, p10kmax = 52;
constexpr int pow10fmin = -45, pow10fmax = 39;

inline constexpr std::array<std::uint64_t, p10kmax - p10kmin + 1> p10m = [] {
  std::array<std::uint64_t, p10kmax - p10kmin + 1> t{};
  for (int k = p10kmin; k <= p10kmax; ++k) t[k - p10kmin] = pow10detail::scaleof(k).m;
  return t;
}();
inline constexpr std::array<std::int16_t, p10kmax - p10kmin + 1> p10b = [] {
  std::array<std::int16_t, p10kmax - p10kmin + 1> t{};
  for (int k = p10kmin; k <= p10kmax; ++k) t[k - p10kmin] = pow10detail::scaleof(k).b;
  return t;
}();
inline constexpr std::array<std::uint32_t, pow10fmax - pow10fmin + 1> pow10f = [] {
  std::array<std::uint32_t, pow10fmax - pow10fmin + 1> t{};
  for (int E = pow10fmin; E <= pow10fmax; ++E) t[E - pow10fmin] = pow10detail::leastnotbelow(E);
  return t;
}();

// Spot checks against values known by hand: 10^0 and 10^7 are exact, 0.1
// is 0x6666... * 2^-66, 1 is the float 0x3F800000, and 10^39 lies above
// every float.
static_assert(p10m[0 - p10kmin] == (std::uint64_t{1} << 62) && p10b[0 - p10kmin] == -62);
static_assert((p10m[7 - p10kmin] >> -p10b[7 - p10kmin]) == 10000000 &&
              (p10m[7 - p10kmin] & ((std::uint64_t{1} << -p10b[7 - p10kmin]) - 1)) == 0);
static_assert(p10m[-1 - p10kmin] == 0x6666666666666666ULL && p10b[-1 - p10kmin] == -66);
static_assert(pow10f[0 - pow10fmin] == 0x3F800000 && pow10f[39 - pow10fmin] == 0x7F800000);
static_assert(pow10f[-45 - pow10fmin] == 1);  // 10^-45 lies below the least subnormal, 1.4e-45

}  // namespace textio
