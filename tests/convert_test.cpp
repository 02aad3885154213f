// SPDX-License-Identifier: MIT
// The exact conversion: its table of powers of five entry by entry in
// exact integer arithmetic, and Eisel and Lemire's method against strtod
// over the whole exponent range, ties included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "textio/read/convert.h"
#include "textio/read/pow5x128.h"

namespace {

// Unsigned integers of any size in 32-bit limbs, low limb first: only
// multiplication by a small factor, shifts and comparison.
struct nat {
  std::vector<std::uint32_t> d;
  explicit nat(std::uint64_t v = 0) {
    for (; v; v >>= 32) d.push_back(static_cast<std::uint32_t>(v));
  }
  static nat of(const textio::bits128& x) {
    nat n;
    n.d = {static_cast<std::uint32_t>(x.lo), static_cast<std::uint32_t>(x.lo >> 32), static_cast<std::uint32_t>(x.hi),
           static_cast<std::uint32_t>(x.hi >> 32)};
    n.trim();
    return n;
  }
  void trim() {
    while (!d.empty() && d.back() == 0) d.pop_back();
  }
  nat& mul(std::uint32_t f) {
    std::uint64_t c = 0;
    for (auto& x : d) {
      c += static_cast<std::uint64_t>(x) * f;
      x = static_cast<std::uint32_t>(c);
      c >>= 32;
    }
    if (c) d.push_back(static_cast<std::uint32_t>(c));
    return *this;
  }
  nat shl(int n) const {
    nat r;
    r.d.assign(static_cast<std::size_t>(n / 32), 0);
    std::uint32_t carry = 0;
    for (std::uint32_t x : d) {
      r.d.push_back(n % 32 ? (x << (n % 32)) | carry : x);
      carry = n % 32 ? x >> (32 - n % 32) : 0;
    }
    r.d.push_back(carry);
    r.trim();
    return r;
  }
  nat plus(const nat& b) const {
    nat r;
    std::uint64_t c = 0;
    for (std::size_t i = 0; i < std::max(d.size(), b.d.size()); ++i) {
      c += static_cast<std::uint64_t>(i < d.size() ? d[i] : 0) + (i < b.d.size() ? b.d[i] : 0);
      r.d.push_back(static_cast<std::uint32_t>(c));
      c >>= 32;
    }
    if (c) r.d.push_back(1);
    return r;
  }
  nat times(const nat& b) const {
    nat r;
    r.d.assign(d.size() + b.d.size() + 1, 0);
    for (std::size_t i = 0; i < d.size(); ++i) {
      std::uint64_t c = 0;
      for (std::size_t j = 0; j < b.d.size(); ++j) {
        c += static_cast<std::uint64_t>(d[i]) * b.d[j] + r.d[i + j];
        r.d[i + j] = static_cast<std::uint32_t>(c);
        c >>= 32;
      }
      r.d[i + b.d.size()] = static_cast<std::uint32_t>(c);
    }
    r.trim();
    return r;
  }
  int bits() const {
    if (d.empty()) return 0;
    return 32 * static_cast<int>(d.size() - 1) + (32 - __builtin_clz(d.back()));
  }
  bool operator<(const nat& b) const {
    if (d.size() != b.d.size()) return d.size() < b.d.size();
    for (std::size_t i = d.size(); i-- > 0;)
      if (d[i] != b.d[i]) return d[i] < b.d[i];
    return false;
  }
  bool operator<=(const nat& b) const { return !(b < *this); }
};

nat pow5(int k) {
  nat p(1);
  for (int i = 0; i < k; ++i) p.mul(5);
  return p;
}

// Every entry: 128 bits with the top one set, and for q >= 0 the first 128
// bits of 5^q (c * 2^s <= 5^q < (c + 1) * 2^s); for q < 0 the first 128
// bits of f + 1, f = floor(2^b / 5^-q), by f's definition (f * 5^-q <= 2^b
// < (f + 1) * 5^-q) with only multiplications.
TEST(ExactConversion, PowersOfFiveEntryByEntry) {
  for (int q = textio::pow5x128min; q <= textio::pow5x128max; ++q) {
    const textio::bits128& e = textio::pow5x128[static_cast<std::size_t>(q - textio::pow5x128min)];
    SCOPED_TRACE("q = " + std::to_string(q));
    ASSERT_EQ(e.hi >> 63, 1u);
    nat c = nat::of(e), c1 = c.plus(nat(1));
    if (q >= 0) {
      nat p = pow5(q);
      int s = p.bits() - 128;
      if (s >= 0) {
        ASSERT_TRUE(c.shl(s) <= p);
        ASSERT_TRUE(p < c1.shl(s));
      } else {
        ASSERT_TRUE(c <= p.shl(-s) && p.shl(-s) <= c);  // exact
      }
    } else {
      nat p = pow5(-q);
      int z = p.bits();
      int b = q >= -27 ? z + 127 : 2 * z + 128;
      nat two = nat(1).shl(b);
      // f + 1 = g, whose first 128 bits are c: g in [c * 2^s, (c + 1) * 2^s),
      // so f in [c * 2^s - 1, (c + 1) * 2^s - 1). Its bit length fixes s.
      // By f * 5^k <= 2^b < (f + 1) * 5^k: f >= L exactly when L * 5^k <=
      // 2^b, and f < H exactly when 2^b < H * 5^k.
      int fbits = b - z + 1;  // f has b - z or b - z + 1 bits; try both
      bool found = false;
      for (int s = std::max(0, fbits - 129); s <= std::max(0, fbits - 127) && !found; ++s) {
        nat lo = c.shl(s).times(p);
        nat hi = c1.shl(s).times(p);
        // (c * 2^s - 1) * 5^k = lo - 5^k <= 2^b  <=>  lo <= 2^b + 5^k, and
        // 2^b < ((c + 1) * 2^s - 1) * 5^k = hi - 5^k  <=>  2^b + 5^k < hi
        nat twop = two.plus(p);
        found = lo <= twop && twop < hi;
      }
      ASSERT_TRUE(found);
    }
  }
}

std::string text(std::uint64_t w, int q) { return std::to_string(w) + "e" + std::to_string(q); }

// Both ways of taking the lower product (on the bits, by a branch).
void expectstrtod(std::uint64_t w, int q, bool neg) {
  double want = std::strtod(text(w, q).c_str(), nullptr);
  if (neg) want = -want;
  double v, vb;
  ASSERT_TRUE(textio::eiselemire<true>(w, q, neg, v)) << text(w, q);
  ASSERT_EQ(std::memcmp(&v, &want, sizeof v), 0) << (neg ? "-" : "") << text(w, q) << ": " << v << " want " << want;
  ASSERT_TRUE(textio::eiselemire<false>(w, q, neg, vb)) << text(w, q);
  ASSERT_EQ(std::memcmp(&vb, &want, sizeof v), 0) << (neg ? "-" : "") << text(w, q) << ": " << vb << " want " << want;
}

// Significands of 1 to 19 digits (random, all nines, powers of ten, around
// 2^53 and 2^64's digits) with every exponent from below 10^-342 to above
// 10^308, against strtod.
TEST(ExactConversion, EveryExponentAgainstStrtod) {
  std::mt19937_64 g(26);
  for (int q = -360; q <= 330; ++q) {
    std::uint64_t fixed[] = {1, 9, 10, 9999999999999999999u, 1000000000000000000u, 9007199254740993u,
                             9007199254740992u, 18446744073709551u, 4503599627370497u, 123456789u};
    for (std::uint64_t w : fixed) ASSERT_NO_FATAL_FAILURE(expectstrtod(w, q, false));
    for (int i = 0; i < 3000; ++i) {
      int nd = 1 + static_cast<int>(g() % 19);
      std::uint64_t w = 0;
      for (int k = 0; k < nd; ++k) w = w * 10 + g() % 10;
      ASSERT_NO_FATAL_FAILURE(expectstrtod(w, q, g() % 2));
    }
  }
}

// Exact halfway points between two doubles that 19 digits write: (2m + 1)
// * 2^(k - 1), as an integer (k >= 1) or as (2m + 1) * 5^j / 10^j. A tie
// goes to the even neighbour; one unit more or less decides it.
TEST(ExactConversion, TiesAndTheirNeighbours) {
  std::mt19937_64 g(27);
  for (int i = 0; i < 200000; ++i) {
    std::uint64_t w;
    int q;
    if (i % 2) {
      // Integers: (2m + 1) * 2^(k - 1) with 2m + 1 of 54 bits.
      std::uint64_t odd = (std::uint64_t{1} << 53) | (g() & ((std::uint64_t{1} << 53) - 1)) | 1;
      int k = static_cast<int>(g() % 10);
      w = odd << k;
      q = 0;
      while (w % 10 == 0 && g() % 2) {
        w /= 10;
        ++q;
      }
    } else {
      // Fractions: an odd multiple of 2^-j, written with j decimals.
      int j = 1 + static_cast<int>(g() % 20);
      std::uint64_t p5 = 1;
      for (int k = 0; k < j; ++k) p5 *= 5;
      std::uint64_t limit = 9999999999999999999u / p5;
      if (limit < 1) continue;
      std::uint64_t odd = (g() % limit) | 1;
      if (odd * p5 / p5 != odd) continue;
      w = odd * p5;
      q = -j;
    }
    for (std::uint64_t d : {w - 1, w, w + 1}) {
      if (d > 0 && d <= 9999999999999999999u) {
        ASSERT_NO_FATAL_FAILURE(expectstrtod(d, q, false));
      }
    }
  }
}

}  // namespace
