// SPDX-License-Identifier: MIT
// A column of values rendered four side by side in plain integers: putf's
// method (textio/write/putf.h, where it is argued) with each step taken for
// all four values before the next. One value's steps form a chain of
// dependent loads and multiplies (the exponent, its table entries, the
// product, the digits) longer than the work in it; four independent chains
// interleaved keep the processor busy where one leaves it waiting.
#include <bit>
#include <cstdint>
#include <cstring>

#include "textio/platform.h"
#include "textio/write/column.h"
#include "textio/write/format.h"
#include "textio/write/pow10.h"

namespace textio::portable {
namespace {

constexpr int lanes = 4;

// Four values into four slots. Zeros, infinities and not-a-number values,
// and the values near a tie, are rendered over afterwards by putf itself
// (which takes the exact path for the last); the lanes compute them as
// 1.0 meanwhile, so that every table index stays in range.
inline void put4(const float* v, char* out, unsigned char* len) {
  std::uint32_t b[lanes], mag[lanes], m[lanes];
  int e[lanes], E[lanes];
  unsigned odd = 0;
#pragma GCC unroll 4
  for (int j = 0; j < lanes; ++j) {
    std::uint32_t bits = std::bit_cast<std::uint32_t>(v[j]);
    std::uint32_t a = bits & 0x7FFFFFFF;
    bool other = a == 0 || a >= 0x7F800000;
    odd |= static_cast<unsigned>(other) << j;
    b[j] = other ? 0x3F800000 : bits;
    mag[j] = b[j] & 0x7FFFFFFF;
  }
#pragma GCC unroll 4
  for (int j = 0; j < lanes; ++j) {
    unsigned ex = mag[j] >> 23;
    std::uint32_t frac = b[j] & 0x7FFFFF;
    std::uint32_t mm = ex ? frac | 0x800000 : frac;
    int lz = std::countl_zero(mm) - 8;  // 0 unless subnormal
    m[j] = mm << lz;
    e[j] = (ex ? static_cast<int>(ex) - 150 : -149) - lz;
    int lb = e[j] + 23;
    E[j] = (lb * 78913) >> 18;
  }
#pragma GCC unroll 4
  for (int j = 0; j < lanes; ++j) E[j] += mag[j] >= pow10f[E[j] + 1 - pow10fmin];
  std::uint64_t q[lanes];
#pragma GCC unroll 4
  for (int j = 0; j < lanes; ++j) {
    int k = 7 - E[j] - p10kmin;
    int sh = -(e[j] + p10b[k]);
    DF_ASSERT(sh >= 59 && sh <= 63);
    u128 prod = static_cast<u128>(std::uint64_t{m[j]} << (64 - sh)) * p10m[k];
    std::uint64_t y = static_cast<std::uint64_t>(prod >> 64);
    std::uint64_t f = static_cast<std::uint64_t>(prod);
    constexpr std::uint64_t half = std::uint64_t{1} << 63, near = std::uint64_t{1} << 34;
    odd |= static_cast<unsigned>(f - (half - near) < 2 * near) << j;
    q[j] = y + (f >> 63);  // half-up
  }
#pragma GCC unroll 4
  for (int j = 0; j < lanes; ++j) {
    bool carry = q[j] == 100000000;  // 9.99999995... and up: 1.0000000, one decade higher
    char* p = out + j * slotspan;
    *p = '-';
    unsigned neg = b[j] >> 31;
    putdigits(p + neg, static_cast<unsigned>(carry ? 10000000 : q[j]), E[j] + carry);
    len[j] = static_cast<unsigned char>(14 + neg);
  }
  for (; odd; odd &= odd - 1) {
    int j = std::countr_zero(odd);
    char* sl = out + j * slotspan;
    len[j] = static_cast<unsigned char>(putf(sl, v[j]) - sl);
  }
}

}  // namespace

void putcol(const float* v, int n, char* slots, unsigned char* len) {
  int i = 0;
  for (; i + lanes <= n; i += lanes) put4(v + i, slots + i * slotspan, len + i);
  putcol_slow(v + i, n - i, slots + i * slotspan, len + i);
}

}  // namespace textio::portable
