// SPDX-License-Identifier: MIT
// A column of values rendered four at a time with AVX2: the AVX-512
// build's method (textio/write/column_avx512.cpp, where the scale, the
// error bound and the near-tie window are argued) in four 64-bit lanes.
//
// AVX2 has no 52-bit multiplies, so the product of the shifted significand
// mm (below 2^28) and the scale's 52 bits P is put together from two 32 x 32
// -> 64-bit products of 26-bit halves, P = Ph * 2^26 + Pl:
//   A = mm * Ph + floor(mm * Pl / 2^26) < 2^54 + 2^28,
//   y = floor(A / 2^26) = floor(mm * P / 2^52),
//   f = (A mod 2^26) * 2^26 + (mm * Pl mod 2^26) = mm * P mod 2^52,
// the very integer and fraction that madd52hi and madd52lo give there, so
// the same window decides which values go to the exact path. The two
// lookups are gathers (7.0 ns a value in render_bench, 8.7 with four scalar
// loads each).
#include <cstdint>
#include <cstring>

#include "textio/platform.h"
#include "textio/write/column.h"
#include "textio/write/column_tables.h"

namespace textio {

#if DATAFAN_X86LEVELS

using namespace columntab;

DF_TARGET_BEGIN(DF_TARGET_AVX2)
namespace avx2 {
namespace {

inline __m256i set(std::uint64_t x) { return _mm256_set1_epi64x(static_cast<long long>(x)); }

// Four values into four slots; the values that the lanes cannot render
// exactly (subnormal, infinite or not a number, or near a tie) then by the
// exact path.
inline void put4(const float* v, char* out, unsigned char* len) {
  const __m128i z4 = _mm_setzero_si128();
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v));
  const __m128i mag = _mm_and_si128(b, _mm_set1_epi32(0x7FFFFFFF));
  const __m128i ex = _mm_srli_epi32(mag, 23);
  const __m128i zero = _mm_cmpeq_epi32(mag, z4);
  const __m128i odd32 = _mm_or_si128(_mm_andnot_si128(zero, _mm_cmpeq_epi32(ex, z4)), _mm_cmpeq_epi32(ex, _mm_set1_epi32(0xFF)));
  const __m128i m = _mm_andnot_si128(zero, _mm_or_si128(_mm_and_si128(b, _mm_set1_epi32(0x7FFFFF)), _mm_set1_epi32(0x800000)));

  // E as putf finds it (zeros get 0); subnormal and special lanes compute
  // garbage here, within the tables (indices clamped), and go to the exact
  // path.
  __m128i e0 = _mm_srai_epi32(_mm_mullo_epi32(_mm_sub_epi32(ex, _mm_set1_epi32(127)), _mm_set1_epi32(78913)), 18);
  __m128i ti = _mm_min_epi32(_mm_max_epi32(_mm_add_epi32(e0, _mm_set1_epi32(tof)), z4), _mm_set1_epi32(ntab - 1));
  const __m128i next = _mm_i32gather_epi32(reinterpret_cast<const int*>(tabs.next), ti, 4);
  // mag and next are below 2^31: a signed compare is the unsigned one.
  __m128i up = _mm_or_si128(_mm_cmpgt_epi32(mag, next), _mm_cmpeq_epi32(mag, next));
  __m128i E = _mm_andnot_si128(zero, _mm_sub_epi32(e0, up));
  __m128i j = _mm_min_epi32(_mm_max_epi32(_mm_sub_epi32(_mm_set1_epi32(jof), E), z4), _mm_set1_epi32(ntab - 1));
  const __m256i s = _mm256_i32gather_epi64(reinterpret_cast<const long long*>(tabs.scale), j, 8);
  // The shift: the exponent field plus the entry's 12-bit field c.
  __m128i c = _mm_srai_epi32(_mm_slli_epi32(_mm256_castsi256_si128(_mm256_permutevar8x32_epi32(s, _mm256_setr_epi32(0, 2, 4, 6, 0, 0, 0, 0))), 20), 20);
  __m128i sh = _mm_min_epi32(_mm_max_epi32(_mm_add_epi32(ex, c), z4), _mm_set1_epi32(31));
  const __m256i mm = _mm256_cvtepu32_epi64(_mm_sllv_epi32(m, sh));  // below 2^28

  // y and f, as madd52hi and madd52lo give them.
  const __m256i p = _mm256_srli_epi64(s, 12);
  const __m256i low26 = set((std::uint64_t{1} << 26) - 1);
  const __m256i lo = _mm256_mul_epu32(mm, _mm256_and_si256(p, low26));
  const __m256i A = _mm256_add_epi64(_mm256_mul_epu32(mm, _mm256_srli_epi64(p, 26)), _mm256_srli_epi64(lo, 26));
  const __m256i y = _mm256_srli_epi64(A, 26);
  const __m256i f = _mm256_or_si256(_mm256_slli_epi64(_mm256_and_si256(A, low26), 26), _mm256_and_si256(lo, low26));

  // Near a tie: f within 2^30 of one half (f < 2^52, so a signed compare
  // of f - (half - near) is the unsigned one once it is not negative).
  constexpr std::uint64_t half = std::uint64_t{1} << 51, near = std::uint64_t{1} << 30;
  const __m256i d = _mm256_sub_epi64(f, set(half - near));
  const __m256i tie = _mm256_andnot_si256(_mm256_cmpgt_epi64(_mm256_setzero_si256(), d), _mm256_cmpgt_epi64(set(2 * near), d));
  __m256i q = _mm256_add_epi64(y, _mm256_srli_epi64(f, 51));  // half-up
  const __m256i carry = _mm256_cmpeq_epi64(q, set(100000000));
  q = _mm256_blendv_epi8(q, set(10000000), carry);
  __m256i E64 = _mm256_sub_epi64(_mm256_cvtepi32_epi64(E), carry);  // carry is -1

  // Digits: [q / 10^4, q % 10^4] in 32-bit fields, then each of those as
  // two 16-bit pairs, then each pair as two bytes, first digit lowest.
  __m256i hi = _mm256_srli_epi64(_mm256_mul_epu32(q, set(109951163)), 40);
  __m256i rest = _mm256_sub_epi64(q, _mm256_mul_epu32(hi, set(10000)));
  __m256i t = _mm256_or_si256(hi, _mm256_slli_epi64(rest, 32));
  __m256i a = _mm256_srli_epi16(_mm256_mulhi_epu16(t, _mm256_set1_epi16(5243)), 3);
  __m256i u = _mm256_or_si256(a, _mm256_slli_epi32(_mm256_sub_epi16(t, _mm256_mullo_epi16(a, _mm256_set1_epi16(100))), 16));
  __m256i tens = _mm256_mulhi_epu16(u, _mm256_set1_epi16(6554));
  __m256i ones = _mm256_sub_epi16(u, _mm256_mullo_epi16(tens, _mm256_set1_epi16(10)));
  __m256i dig = _mm256_or_si256(_mm256_or_si256(tens, _mm256_slli_epi16(ones, 8)), _mm256_set1_epi8('0'));

  // "e+0DD": |E| < 100.
  const __m256i eneg = _mm256_cmpgt_epi64(_mm256_setzero_si256(), E64);
  __m256i ae = _mm256_sub_epi64(_mm256_xor_si256(E64, eneg), eneg);
  __m256i et = _mm256_srli_epi64(_mm256_mul_epu32(ae, set(103)), 10);
  __m256i eo = _mm256_sub_epi64(ae, _mm256_mul_epu32(et, set(10)));
  __m256i etxt = _mm256_add_epi64(_mm256_add_epi64(set(0x303030'2B'65), _mm256_slli_epi64(et, 24)), _mm256_slli_epi64(eo, 32));
  etxt = _mm256_add_epi64(etxt, _mm256_and_si256(eneg, set(('-' - '+') << 8)));

  // Bytes 0-7: the first digit, the point, six digits; bytes 8-15: the
  // last digit, the exponent, two unused. A minus sign moves all one on.
  __m256i w0 = _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(dig, set(0xFF)),
                                               _mm256_and_si256(_mm256_slli_epi64(dig, 8), set(~std::uint64_t{0xFFFF}))),
                               set('.' << 8));
  __m256i w1 = _mm256_or_si256(_mm256_srli_epi64(dig, 56), _mm256_slli_epi64(etxt, 8));
  const __m128i neg32 = _mm_andnot_si128(zero, _mm_srai_epi32(b, 31));
  const __m256i neg = _mm256_cvtepi32_epi64(neg32);
  w1 = _mm256_blendv_epi8(w1, _mm256_or_si256(_mm256_slli_epi64(w1, 8), _mm256_srli_epi64(w0, 56)), neg);
  w0 = _mm256_blendv_epi8(w0, _mm256_or_si256(_mm256_slli_epi64(w0, 8), set('-')), neg);

  // Slots: values 0 and 2 in the low 128 bits' lanes, 1 and 3 in the high.
  __m256i s02 = _mm256_unpacklo_epi64(w0, w1), s13 = _mm256_unpackhi_epi64(w0, w1);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute2x128_si256(s02, s13, 0x20));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2 * slotspan), _mm256_permute2x128_si256(s02, s13, 0x31));
  __m128i n8 = _mm_sub_epi32(_mm_set1_epi32(14), neg32);
  std::uint32_t lens = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi8(n8, _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1))));
  std::memcpy(len, &lens, 4);

  unsigned odd = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(odd32))) |
                 static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(tie)));
  for (; odd; odd &= odd - 1) {
    int i = __builtin_ctz(odd);
    char* sl = out + i * slotspan;
    len[i] = static_cast<unsigned char>(putfint(sl, v[i]) - sl);
  }
}

}  // namespace

void putcol(const float* v, int n, char* slots, unsigned char* len) {
  int i = 0;
  for (; i + 4 <= n; i += 4) put4(v + i, slots + i * slotspan, len + i);
  // The last values one by one: four slots at once would write past the
  // end of the caller's slots.
  putcol_slow(v + i, n - i, slots + i * slotspan, len + i);
}

}  // namespace avx2
DF_TARGET_END

#endif

}  // namespace textio
