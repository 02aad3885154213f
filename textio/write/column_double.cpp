// SPDX-License-Identifier: MIT
// A column of double-precision values (-d) rendered four side by side:
// putdouble's steps (textio/write/putdouble.h, where they are argued), each
// taken for all four values before the next, so that four independent
// chains of loads and multiplies keep the processor busy where one leaves
// it waiting. Zeros, infinities, not-a-number values and the values near a
// tie are rendered over afterwards by putdouble itself; the lanes compute
// them as 1.0 meanwhile, so that every table index stays in range.
#include <bit>
#include <cstdint>

#include "textio/platform.h"
#include "textio/write/column.h"

namespace textio {

namespace {

constexpr int lanes = 4;

inline void put4(const double* v, char* out, unsigned char* len) {
  constexpr std::uint64_t p16 = 10000000000000000ULL, p17 = 100000000000000000ULL;
  constexpr std::uint64_t half = std::uint64_t{1} << 63, near = dnear;
  constexpr std::uint64_t one = 0x3FF0000000000000ULL, signbit = std::uint64_t{1} << 63;
  std::uint64_t b[lanes], m[lanes], d[lanes];
  int e[lanes], E[lanes];
  unsigned toexact = 0;  // lanes that putdouble renders over
#pragma GCC unroll 4
  for (int j = 0; j < lanes; ++j) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(v[j]);
    std::uint64_t mag = bits & ~signbit;
    bool other = mag == 0 || mag >= 0x7FF0000000000000ULL;
    toexact |= static_cast<unsigned>(other) << j;
    b[j] = other ? one : bits;
  }
#pragma GCC unroll 4
  for (int j = 0; j < lanes; ++j) {
    unsigned ex = static_cast<unsigned>((b[j] & ~signbit) >> 52);
    std::uint64_t frac = b[j] & ((std::uint64_t{1} << 52) - 1);
    std::uint64_t mm = ex ? frac | (std::uint64_t{1} << 52) : frac;
    int lz = std::countl_zero(mm) - 11;  // 0 unless subnormal
    m[j] = mm << lz;
    e[j] = (ex ? static_cast<int>(ex) - 1075 : -1074) - lz;
    E[j] = floorlog10pow2(e[j] + 52);
  }
#pragma GCC unroll 4
  for (int j = 0; j < lanes; ++j) {
    int s = 16 - E[j];
    const scale128& P = p10d[s - p10dmin];
    int t = e[j] + P.b + 128;
    DF_ASSERT(t >= 1 && t <= 8);
    std::uint64_t mt = m[j] << t;
    u128 lo = static_cast<u128>(mt) * P.lo;
    u128 hi = static_cast<u128>(mt) * P.hi;
    u128 mid = (hi & ~std::uint64_t{0}) + (lo >> 64);
    std::uint64_t Y = static_cast<std::uint64_t>(hi >> 64) + static_cast<std::uint64_t>(mid >> 64);
    std::uint64_t f = static_cast<std::uint64_t>(mid);
    bool exact = s >= 0 && s <= p10dexactmax;
    bool big = Y >= p17;  // 18 digits: E one more
    bool neartie = big ? f + near < 2 * near : f - (half - near) < 2 * near;
    toexact |= static_cast<unsigned>(!exact && neartie) << j;
    std::uint64_t y10 = Y / 10;
    std::uint64_t q = big ? y10 + (Y - 10 * y10 >= 5) : Y + (f >> 63);
    int x = E[j] + big;
    bool carry = q == p17;
    d[j] = carry ? p16 : q;
    E[j] = x + carry;
  }
#pragma GCC unroll 4
  for (int j = 0; j < lanes; ++j) {
    char* p = out + j * dslotspan;
    *p = '-';
    char* q = p + (b[j] >> 63);
    len[j] = static_cast<unsigned char>(putdigits17(q, d[j], E[j]) - p);
  }
  for (; toexact; toexact &= toexact - 1) {
    int j = std::countr_zero(toexact);
    char* p = out + j * dslotspan;
    len[j] = static_cast<unsigned char>(putdouble(p, v[j]) - p);
  }
}

}  // namespace

void putcol(const double* v, int n, char* slots, unsigned char* len) {
  int i = 0;
  for (; i + lanes <= n; i += lanes) put4(v + i, slots + i * dslotspan, len + i);
  for (; i < n; ++i) {
    char* s = slots + i * dslotspan;
    len[i] = static_cast<unsigned char>(putdouble(s, v[i]) - s);
  }
}

}  // namespace textio
