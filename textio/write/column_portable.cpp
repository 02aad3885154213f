// SPDX-License-Identifier: MIT
// A column of values rendered four side by side in plain integers: putf's
// steps (textio/write/putf.h, where they are argued), each taken for all
// four values before the next. One value's steps form a chain of
// dependent loads and multiplies (the exponent, its table entries, the
// product, the digits) longer than the work in it; four independent chains
// interleaved keep the processor busy where one leaves it waiting.
#include <bit>
#include <cstdint>

#include "textio/platform.h"
#include "textio/write/column.h"

namespace textio::portable {
namespace {

constexpr int lanes = 4;

// Four values into four slots. Zeros, infinities and not-a-number values,
// and the values near a tie, are rendered over afterwards by putf itself
// (which takes the exact path for the last); the lanes compute them as
// 1.0 meanwhile, so that every table index stays in range.
inline void put4(const float* v, char* out, unsigned char* len) {
  std::uint32_t b[lanes], mag[lanes];
  binaryfloat x[lanes];
  int E[lanes];
  std::uint64_t q[lanes];
  unsigned toexact = 0;  // lanes that putf renders over
#pragma GCC unroll 4
  for (int j = 0; j < lanes; ++j) {
    std::uint32_t bits = std::bit_cast<std::uint32_t>(v[j]);
    std::uint32_t a = bits & 0x7FFFFFFF;
    bool other = a == 0 || a >= 0x7F800000;
    toexact |= static_cast<unsigned>(other) << j;
    b[j] = other ? 0x3F800000 : bits;
    mag[j] = b[j] & 0x7FFFFFFF;
  }
  // normalize() written out: through the call GCC schedules the four
  // lanes worse here (7.0 against 6.2 ns a value in render_bench).
#pragma GCC unroll 4
  for (int j = 0; j < lanes; ++j) {
    unsigned ex = mag[j] >> 23;
    std::uint32_t frac = b[j] & 0x7FFFFF;
    std::uint32_t mm = ex ? frac | 0x800000 : frac;
    int lz = std::countl_zero(mm) - 8;  // 0 unless subnormal
    x[j] = {mm << lz, (ex ? static_cast<int>(ex) - 150 : -149) - lz};
  }
#pragma GCC unroll 4
  for (int j = 0; j < lanes; ++j) E[j] = firstdigit(mag[j], x[j].e);
#pragma GCC unroll 4
  for (int j = 0; j < lanes; ++j) {
    intfrac s = scale(x[j], E[j]);
    toexact |= static_cast<unsigned>(neartie(s.f)) << j;
    q[j] = halfup(s);
  }
#pragma GCC unroll 4
  for (int j = 0; j < lanes; ++j) {
    char* p = out + j * slotspan;
    len[j] = static_cast<unsigned char>(putrounded(p, b[j] >> 31, q[j], E[j]) - p);
  }
  for (; toexact; toexact &= toexact - 1) {
    int j = std::countr_zero(toexact);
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
