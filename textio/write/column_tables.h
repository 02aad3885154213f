// SPDX-License-Identifier: MIT
// What the column renderer's builds share (textio/write/column_*.cpp): the
// tables their lanes look the scale and the next power of ten up in, and
// the ranges their steps rely on, asserted at compile time. The method is
// told at the top of textio/write/column_avx512.cpp.
#pragma once

#include <cstdint>

#include "textio/write/pow10.h"

namespace textio::columntab {

// Normal floats have decimal exponents E from -38 to 38: the scales
// k = 7 - E index p10m at j = scalebase - E, from 0 to 76, and the first
// estimate's next power E0 + 1 indexes pow10f at E0 + nextbase + 8, from 8
// on (the table next below starts 8 entries into pow10f).
// Both lookups run over 96 entries of 32 bits, three permutes of 32 each
// (the scale as two such tables, its lower and upper halves).
inline constexpr int ntab = 96;
inline constexpr int emin = -38, emax = 38;
inline constexpr int scalebase = 7 - p10kmin;
inline constexpr int nextbase = 1 - pow10fmin - 8;
static_assert(scalebase - emax >= 0 && scalebase - emin < ntab && scalebase - emin < p10kmax - p10kmin + 1);
static_assert(emin + nextbase >= 0 && emax + nextbase < ntab && emax + nextbase + 8 < pow10fmax - pow10fmin + 1);

// The scale's 52 bits above a 12-bit field c = p10b - 87: the shift of m
// is then its exponent field plus c, as 63 - sh = 63 + (ex - 150) + p10b.
// Entries past the ranges repeat the last one; no float uses them.
struct tables {
  alignas(64) std::uint32_t scalelo[ntab];
  alignas(64) std::uint32_t scalehi[ntab];
  alignas(64) std::uint32_t next[ntab];
};
inline constexpr tables tabs = [] {
  tables t{};
  for (int j = 0; j < ntab; ++j) {
    int k = j < p10kmax - p10kmin + 1 ? j : p10kmax - p10kmin;
    std::int64_t c = p10b[k] - 87;
    std::uint64_t e = (p10m[k] >> 11) << 12 | (static_cast<std::uint64_t>(c) & 0xFFF);
    t.scalelo[j] = static_cast<std::uint32_t>(e);
    t.scalehi[j] = static_cast<std::uint32_t>(e >> 32);
    t.next[j] = pow10f[j + 8 < pow10fmax - pow10fmin + 1 ? j + 8 : pow10fmax - pow10fmin];
  }
  return t;
}();
static_assert(p10b[0] - 87 >= -2048 && p10b[p10kmax - p10kmin] - 87 < 2048, "c fits 12 bits");

// Every normal exponent field finds its lookups in the tables, and for each
// decimal exponent its binade holds, a shift of m by 0 to 4 bits.
constexpr bool exponentsfit() {
  for (int ex = 1; ex <= 254; ++ex) {
    int e0 = floorlog10pow2(ex - 127);
    if (e0 + nextbase < 0 || e0 + nextbase >= ntab) return false;
    std::uint32_t low = static_cast<std::uint32_t>(ex) << 23, high = low | 0x7FFFFF;
    std::uint32_t next = pow10f[e0 + 1 - pow10fmin];
    for (int E = e0; E <= e0 + 1; ++E) {
      if (E == e0 ? low >= next : high < next) continue;  // not in this binade
      int j = scalebase - E;
      if (E < emin || E > emax || j < 0 || j >= ntab) return false;
      int s = ex + p10b[j] - 87;
      if (s < 0 || s > 4) return false;
    }
  }
  return true;
}
static_assert(exponentsfit());

// The digit steps. q * 109951163 / 2^40 exceeds q / 10^4 by q * 2224 /
// (10^4 * 2^40), less than 1 / 10^4 for every q < 10^8, and the fraction of
// q / 10^4 is at most 1 - 1 / 10^4: the floor is exact.
static_assert(109951163ULL * 10000 >= (1ULL << 40) && 100000000ULL * (109951163ULL * 10000 - (1ULL << 40)) < (1ULL << 40));
constexpr bool digitsteps() {
  for (unsigned x = 0; x < 10000; ++x)
    if ((x * 5243) >> 19 != x / 100 || (x < 100 && ((x * 6554) >> 16 != x / 10 || (x * 103) >> 10 != x / 10)))
      return false;
  return true;
}
static_assert(digitsteps());

}  // namespace textio::columntab
