// SPDX-License-Identifier: MIT
// A column of values rendered eight at a time with AVX2: the AVX-512
// build's method (textio/write/column_avx512.cpp, where the scale, the
// error bound and the near-tie window are argued), its text step the same
// source (textio/write/column_generic.h) in four 64-bit lanes. The decimal
// exponent, the lookups and the significand's shift go eight 32-bit lanes
// at a time; the product and the texts four 64-bit lanes at a time, in two
// halves as unpacking the 32-bit lanes orders them: values 0, 1, 4, 5 and
// 2, 3, 6, 7. The lookups are gathers of 32-bit entries, eight a gather
// (5.7 ns a value in render_bench; 6.0 with the scale's 64-bit entries
// gathered four at a time; 7.0 four values a step; portable 6.2).
//
// AVX2 has no 52-bit multiplies, so the product of the shifted significand
// mm (below 2^28) and the scale's 52 bits P is put together from two 32 x 32
// -> 64-bit products of 26-bit halves, P = Ph * 2^26 + Pl:
//   A = mm * Ph + floor(mm * Pl / 2^26) < 2^54 + 2^28,
//   y = floor(A / 2^26) = floor(mm * P / 2^52),
//   f = (A mod 2^26) * 2^26 + (mm * Pl mod 2^26) = mm * P mod 2^52,
// the very integer and fraction that madd52hi and madd52lo give there, so
// the same window decides which values go to the exact path.
#include <concepts>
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
inline __m256i set32(std::uint32_t x) { return _mm256_set1_epi32(static_cast<int>(x)); }

// Four 64-bit lanes, for the text step; a mask is a lane of ones.
struct lanes4 {
  __m256i r;
  struct mask {
    __m256i r;
  };
  static lanes4 splat(std::uint64_t x) { return {set(x)}; }
};
using mask4 = lanes4::mask;
inline lanes4 operator+(lanes4 a, lanes4 b) { return {_mm256_add_epi64(a.r, b.r)}; }
inline lanes4 operator-(lanes4 a, lanes4 b) { return {_mm256_sub_epi64(a.r, b.r)}; }
inline lanes4 operator&(lanes4 a, lanes4 b) { return {_mm256_and_si256(a.r, b.r)}; }
inline lanes4 operator|(lanes4 a, lanes4 b) { return {_mm256_or_si256(a.r, b.r)}; }
inline lanes4 operator<<(lanes4 a, int n) { return {_mm256_slli_epi64(a.r, n)}; }
inline lanes4 operator>>(lanes4 a, int n) { return {_mm256_srli_epi64(a.r, n)}; }
inline lanes4 mul32(lanes4 a, lanes4 b) { return {_mm256_mul_epu32(a.r, b.r)}; }
inline lanes4 mulhi16(lanes4 a, lanes4 b) { return {_mm256_mulhi_epu16(a.r, b.r)}; }
inline lanes4 mullo16(lanes4 a, lanes4 b) { return {_mm256_mullo_epi16(a.r, b.r)}; }
inline lanes4 sub16(lanes4 a, lanes4 b) { return {_mm256_sub_epi16(a.r, b.r)}; }
inline lanes4 shr16(lanes4 a, int n) { return {_mm256_srli_epi16(a.r, n)}; }
inline lanes4 shl16(lanes4 a, int n) { return {_mm256_slli_epi16(a.r, n)}; }
inline lanes4 shl32(lanes4 a, int n) { return {_mm256_slli_epi32(a.r, n)}; }
inline mask4 negative(lanes4 a) { return {_mm256_cmpgt_epi64(_mm256_setzero_si256(), a.r)}; }
inline lanes4 absolute(lanes4 a) {
  __m256i n = negative(a).r;
  return {_mm256_sub_epi64(_mm256_xor_si256(a.r, n), n)};
}
// The product's two halves from 26-bit pieces (above).
inline void mul52(lanes4 m, lanes4 p, lanes4& hi, lanes4& lo) {
  const lanes4 low26 = lanes4::splat((std::uint64_t{1} << 26) - 1);
  lanes4 l = mul32(m, p & low26);
  lanes4 A = mul32(m, p >> 26) + (l >> 26);
  hi = A >> 26;
  lo = ((A & low26) << 26) | (l & low26);
}
// Unsigned order is the signed order of the values with the top bit
// flipped.
inline mask4 ltu(lanes4 a, lanes4 b) {
  const __m256i top = set(std::uint64_t{1} << 63);
  return {_mm256_cmpgt_epi64(_mm256_xor_si256(b.r, top), _mm256_xor_si256(a.r, top))};
}
inline mask4 eq(lanes4 a, lanes4 b) { return {_mm256_cmpeq_epi64(a.r, b.r)}; }
inline lanes4 select(mask4 k, lanes4 a, lanes4 b) { return {_mm256_blendv_epi8(b.r, a.r, k.r)}; }
inline lanes4 addif(mask4 k, lanes4 a, lanes4 b) { return a + lanes4{_mm256_and_si256(b.r, k.r)}; }

#include "textio/write/column_generic.h"

template <bool high>
inline __m256i unpack(__m256i a, __m256i b) {
  return high ? _mm256_unpackhi_epi32(a, b) : _mm256_unpacklo_epi32(a, b);
}

// Half of put8's values, those of the 32-bit lanes that unpack (lo or hi)
// takes, from their scale entries' halves sl and sh, shifted significands
// mm, decimal exponents E and signs neg: their slots' words into w0 and
// w1. Returns the lanes near a tie.
template <bool high>
inline unsigned half4(__m256i sl, __m256i sh, __m256i mm, __m256i E, __m256i neg, lanes4& w0, lanes4& w1) {
  const __m256i z = _mm256_setzero_si256();
  const lanes4 E64{unpack<high>(E, _mm256_srai_epi32(E, 31))};
  mask4 tie = puttext(lanes4{unpack<high>(sl, sh)}, lanes4{unpack<high>(mm, z)}, E64, mask4{unpack<high>(neg, neg)}, w0, w1);
  return static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(tie.r)));
}

// Eight values into eight slots; the values that the lanes cannot render
// exactly (subnormal, infinite or not a number, or near a tie) then by the
// exact path.
inline void put8(const float* v, char* out, unsigned char* len) {
  const __m256i z = _mm256_setzero_si256();
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v));
  const __m256i mag = _mm256_and_si256(b, set32(0x7FFFFFFF));
  const __m256i ex = _mm256_srli_epi32(mag, 23);
  const __m256i zero = _mm256_cmpeq_epi32(mag, z);
  const __m256i special = _mm256_or_si256(_mm256_andnot_si256(zero, _mm256_cmpeq_epi32(ex, z)), _mm256_cmpeq_epi32(ex, set32(0xFF)));
  const __m256i m = _mm256_andnot_si256(zero, _mm256_or_si256(_mm256_and_si256(b, set32(0x7FFFFF)), set32(0x800000)));

  // E as putf finds it (zeros get 0); subnormal and special lanes compute
  // garbage here, within the tables (indices clamped), and go to the exact
  // path.
  const __m256i e0 = _mm256_srai_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(ex, set32(127)), set32(log10pow2mul)),
                                       log10pow2shift);  // floorlog10pow2
  const __m256i ti = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(e0, set32(nextbase)), z), set32(ntab - 1));
  const __m256i next = _mm256_i32gather_epi32(reinterpret_cast<const int*>(tabs.next), ti, 4);
  // mag and next are below 2^31: a signed compare is the unsigned one.
  const __m256i up = _mm256_or_si256(_mm256_cmpgt_epi32(mag, next), _mm256_cmpeq_epi32(mag, next));
  const __m256i E = _mm256_andnot_si256(zero, _mm256_sub_epi32(e0, up));
  const __m256i j = _mm256_min_epi32(_mm256_max_epi32(_mm256_sub_epi32(set32(scalebase), E), z), set32(ntab - 1));
  const __m256i sl = _mm256_i32gather_epi32(reinterpret_cast<const int*>(tabs.scalelo), j, 4);
  const __m256i sh = _mm256_i32gather_epi32(reinterpret_cast<const int*>(tabs.scalehi), j, 4);
  // The shift: the exponent field plus the entry's 12-bit field c.
  const __m256i c = _mm256_srai_epi32(_mm256_slli_epi32(sl, 20), 20);
  const __m256i mm = _mm256_sllv_epi32(m, _mm256_add_epi32(ex, c));  // below 2^28
  const __m256i neg = _mm256_andnot_si256(zero, _mm256_srai_epi32(b, 31));

  lanes4 w0a, w1a, w0b, w1b;
  unsigned ta = half4<false>(sl, sh, mm, E, neg, w0a, w1a);  // values 0, 1, 4, 5
  unsigned tb = half4<true>(sl, sh, mm, E, neg, w0b, w1b);   // 2, 3, 6, 7

  // Slots: each value's two words side by side, then two slots a store.
  const __m256i sa = _mm256_unpacklo_epi64(w0a.r, w1a.r), sb = _mm256_unpackhi_epi64(w0a.r, w1a.r);  // 0 4, 1 5
  const __m256i sc = _mm256_unpacklo_epi64(w0b.r, w1b.r), sd = _mm256_unpackhi_epi64(w0b.r, w1b.r);  // 2 6, 3 7
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute2x128_si256(sa, sb, 0x20));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2 * slotspan), _mm256_permute2x128_si256(sc, sd, 0x20));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * slotspan), _mm256_permute2x128_si256(sa, sb, 0x31));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 6 * slotspan), _mm256_permute2x128_si256(sc, sd, 0x31));
  // Lengths: 14, or 15 with a minus sign.
  unsigned negs = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(neg)));
  std::uint64_t lens = _pdep_u64(negs, 0x0101010101010101ULL) + 0x0E0E0E0E0E0E0E0EULL;
  std::memcpy(len, &lens, 8);

  unsigned toexact = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(special))) |
                     _pdep_u32(ta, 0x33) | _pdep_u32(tb, 0xCC);
  for (; toexact; toexact &= toexact - 1) {
    int i = __builtin_ctz(toexact);
    char* slot = out + i * slotspan;
    len[i] = static_cast<unsigned char>(putfint(slot, v[i]) - slot);
  }
}

}  // namespace

void putcol(const float* v, int n, char* slots, unsigned char* len) {
  int i = 0;
  for (; i + 8 <= n; i += 8) put8(v + i, slots + i * slotspan, len + i);
  // The last values one by one: eight slots at once would write past the
  // end of the caller's slots.
  putcol_slow(v + i, n - i, slots + i * slotspan, len + i);
}

}  // namespace avx2
DF_TARGET_END

#endif

}  // namespace textio
