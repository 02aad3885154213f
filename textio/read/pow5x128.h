// SPDX-License-Identifier: MIT
// Table of the reader's exact conversion (textio/read/convert.h): 5^q for
// q from -342 to 308 as 128 bits, its highest bit set, computed at compile
// time in exact integer arithmetic.
//
// For q >= 0, the first 128 bits of 5^q (truncated). For q < 0, with z the
// bit length of 5^-q: floor(2^b / 5^-q) + 1 with b = z + 127 where q >= -27
// (128 bits as it is), else with b = 2z + 128, then truncated to its first
// 128 bits. These are the entries that Eisel and Lemire's method is proven
// with for 64-bit significands (Mushtak and Lemire, "Fast number parsing
// without fallback"); below 10^-342 and above 10^308 no significand of 19
// digits reaches a nonzero or finite double.
#pragma once

#include <array>
#include <cstdint>

namespace textio {

struct bits128 {
  std::uint64_t hi, lo;
};

constexpr int pow5x128min = -342;
constexpr int pow5x128max = 308;

namespace pow5x128detail {

// Unsigned integers of 1792 bits, low limb first: 2^1792 exceeds every
// 2^b above (at most 2 * 796 + 128 bits).
constexpr int limbs = 28;
struct big {
  std::uint64_t w[limbs] = {};
};

constexpr int bitlength(const big& a) {
  for (int i = limbs - 1; i >= 0; --i)
    if (a.w[i])
      for (int b = 63;; --b)
        if (a.w[i] >> b & 1) return 64 * i + b + 1;
  return 0;
}

constexpr void mul5(big& a) {
  unsigned __int128 c = 0;
  for (auto& x : a.w) {
    c += static_cast<unsigned __int128>(x) * 5;
    x = static_cast<std::uint64_t>(c);
    c >>= 64;
  }
}

constexpr void div5(big& a) {  // floor
  unsigned __int128 r = 0;
  for (int i = limbs - 1; i >= 0; --i) {
    unsigned __int128 cur = (r << 64) | a.w[i];
    a.w[i] = static_cast<std::uint64_t>(cur / 5);
    r = cur % 5;
  }
}

// The 64 bits of a from bit n on (n may be negative: zeros come in below).
constexpr std::uint64_t word(const big& a, int n) {
  auto limb = [&](int i) -> std::uint64_t { return i < 0 || i >= limbs ? 0 : a.w[i]; };
  int i = n >= 0 ? n / 64 : -((-n + 63) / 64);
  int b = n - 64 * i;
  return b == 0 ? limb(i) : limb(i) >> b | limb(i + 1) << (64 - b);
}

// Bits n to n + 127 of a.
constexpr bits128 bitsat(const big& a, int n) { return {word(a, n + 64), word(a, n)}; }

// a shifted right by n bits.
constexpr big shr(const big& a, int n) {
  big r;
  for (int i = 0; i < limbs; ++i) r.w[i] = word(a, n + 64 * i);
  return r;
}

constexpr void addone(big& a) {
  for (auto& x : a.w)
    if (++x != 0) break;
}

constexpr std::array<bits128, pow5x128max - pow5x128min + 1> make() {
  std::array<bits128, pow5x128max - pow5x128min + 1> t{};
  big p;  // 5^q
  p.w[0] = 1;
  for (int q = 0; q <= pow5x128max; ++q) {
    t[q - pow5x128min] = bitsat(p, bitlength(p) - 128);
    mul5(p);
  }
  big x;  // floor(2^1792 / 5^k)
  big five;  // 5^k
  x.w[limbs - 1] = std::uint64_t{1} << 63;  // 2^1791, then doubled by the shift below
  five.w[0] = 1;
  for (int k = 1; k <= -pow5x128min; ++k) {
    div5(x);
    mul5(five);
    int z = bitlength(five);
    int b = k <= 27 ? z + 127 : 2 * z + 128;
    // floor(2^b / 5^k) = floor(x / 2^(1791 - b)) with x = floor(2^1791 / 5^k):
    // nested floors of exact divisions are the floor of the whole.
    big c = shr(x, 64 * limbs - 1 - b);
    addone(c);
    t[-k - pow5x128min] = bitsat(c, bitlength(c) - 128);
  }
  return t;
}

}  // namespace pow5x128detail

inline constexpr std::array<bits128, pow5x128max - pow5x128min + 1> pow5x128 = pow5x128detail::make();

}  // namespace textio
