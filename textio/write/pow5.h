// SPDX-License-Identifier: MIT
// Table: 5^s for s = 0 to 63 as three 64-bit limbs, low limb first.
// 5^63 < 2^147, so three limbs hold every entry and its product with a
// 24-bit significand (< 2^171).
#pragma once

#include <array>
#include <cstdint>

namespace textio {

struct limb3 {
  std::uint64_t w[3];
};

constexpr int pow5max = 63;

constexpr std::array<limb3, pow5max + 1> makepow5() {
  std::array<limb3, pow5max + 1> t{};
  limb3 x{{1, 0, 0}};
  for (int s = 0; s <= pow5max; ++s) {
    t[s] = x;
    unsigned __int128 c = 0;
    for (auto& l : x.w) {
      c += static_cast<unsigned __int128>(l) * 5;
      l = static_cast<std::uint64_t>(c);
      c >>= 64;
    }
  }
  return t;
}

inline constexpr std::array<limb3, pow5max + 1> pow5 = makepow5();

}  // namespace textio
