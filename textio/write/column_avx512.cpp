// SPDX-License-Identifier: MIT
// A column of values rendered sixteen at a time with AVX-512: putf's
// method (textio/write/putf.h) in 32- and 64-bit lanes, with the 52-bit
// multiplies of AVX-512 IFMA for its product.
//
// The scale: P, the first 52 bits of 10^k (p10m >> 11, truncated), so that
// y' = m * P * 2^(e + p10b + 11) falls short of y = v * 10^(7-E) by less
// than y * (2^-51 + 2^-62) < 2^-24.4 (y < 10^8 < 2^26.6). With m shifted
// left by 63 - sh (0 to 4 bits, sh putf's shift) the product m * P < 2^80
// has y' 's integer in its upper 52 bits and the fraction in its lower 52:
// one madd52hi and one madd52lo.
//
// Rounding: putf's argument with the larger error. The fraction f' of y'
// is off from y's by less than 2^-24.4; outside 1/2 +- 2^-22 it lies on the
// same side of one half as y's, and y's lies beyond the format's 5e-10 from
// it, so half-up on f' is the format's result. A y' just below an integer
// Y (f = 0) has f' near 1 and rounds up to Y. Values within the window go
// to putfint, the exact path, as do subnormal values and the specials;
// zeros are rendered in the lanes.
//
// The eight digits of q < 10^8 come by fixed-point division in the lanes
// (textio/write/column_generic.h, the text step both x86 builds share),
// each step exact over its whole range (asserted in column_tables.h): q / 10^4 =
// (q * 109951163) >> 40, x / 100 = (x * 5243) >> 19 for x < 10^4, x / 10 =
// (x * 6554) >> 16 for x < 100; the exponent's |E| / 10 = (|E| * 103) >> 10.
#include <concepts>
#include <cstdint>

#include "textio/platform.h"
#include "textio/write/column.h"
#include "textio/write/column_tables.h"

namespace textio {

#if DATAFAN_X86LEVELS

using namespace columntab;

DF_TARGET_BEGIN(DF_TARGET_AVX512COLUMN)
namespace avx512 {
namespace {

inline __m512i set(std::uint64_t x) { return _mm512_set1_epi64(static_cast<long long>(x)); }
inline __m512i set32(std::uint32_t x) { return _mm512_set1_epi32(static_cast<int>(x)); }

// t[j] for j from 0 to 95 in sixteen 32-bit lanes, the table in six
// registers.
inline __m512i look(const __m512i* t, __m512i j) {
  __m512i r = _mm512_permutex2var_epi32(t[0], j, t[1]);
  r = _mm512_mask_mov_epi32(r, _mm512_cmpge_epi32_mask(j, set32(32)), _mm512_permutex2var_epi32(t[2], j, t[3]));
  return _mm512_mask_mov_epi32(r, _mm512_cmpge_epi32_mask(j, set32(64)), _mm512_permutex2var_epi32(t[4], j, t[5]));
}

// Eight 64-bit lanes, for the text step (textio/write/column_generic.h).
struct lanes8 {
  __m512i r;
  using mask = __mmask8;
  static lanes8 splat(std::uint64_t x) { return {set(x)}; }
};
inline lanes8 operator+(lanes8 a, lanes8 b) { return {_mm512_add_epi64(a.r, b.r)}; }
inline lanes8 operator-(lanes8 a, lanes8 b) { return {_mm512_sub_epi64(a.r, b.r)}; }
inline lanes8 operator&(lanes8 a, lanes8 b) { return {_mm512_and_si512(a.r, b.r)}; }
inline lanes8 operator|(lanes8 a, lanes8 b) { return {_mm512_or_si512(a.r, b.r)}; }
inline lanes8 operator<<(lanes8 a, int n) { return {_mm512_slli_epi64(a.r, static_cast<unsigned>(n))}; }
inline lanes8 operator>>(lanes8 a, int n) { return {_mm512_srli_epi64(a.r, static_cast<unsigned>(n))}; }
inline lanes8 mul32(lanes8 a, lanes8 b) { return {_mm512_mul_epu32(a.r, b.r)}; }
inline lanes8 mulhi16(lanes8 a, lanes8 b) { return {_mm512_mulhi_epu16(a.r, b.r)}; }
inline lanes8 mullo16(lanes8 a, lanes8 b) { return {_mm512_mullo_epi16(a.r, b.r)}; }
inline lanes8 sub16(lanes8 a, lanes8 b) { return {_mm512_sub_epi16(a.r, b.r)}; }
inline lanes8 shr16(lanes8 a, int n) { return {_mm512_srli_epi16(a.r, static_cast<unsigned>(n))}; }
inline lanes8 shl16(lanes8 a, int n) { return {_mm512_slli_epi16(a.r, static_cast<unsigned>(n))}; }
inline lanes8 shl32(lanes8 a, int n) { return {_mm512_slli_epi32(a.r, static_cast<unsigned>(n))}; }
inline lanes8 absolute(lanes8 a) { return {_mm512_abs_epi64(a.r)}; }
// The product's two halves by the 52-bit multiplies.
inline void mul52(lanes8 m, lanes8 p, lanes8& hi, lanes8& lo) {
  hi = {_mm512_madd52hi_epu64(_mm512_setzero_si512(), m.r, p.r)};
  lo = {_mm512_madd52lo_epu64(_mm512_setzero_si512(), m.r, p.r)};
}
inline __mmask8 ltu(lanes8 a, lanes8 b) { return _mm512_cmplt_epu64_mask(a.r, b.r); }
inline __mmask8 eq(lanes8 a, lanes8 b) { return _mm512_cmpeq_epi64_mask(a.r, b.r); }
inline __mmask8 negative(lanes8 a) { return _mm512_cmplt_epi64_mask(a.r, _mm512_setzero_si512()); }
inline lanes8 select(__mmask8 k, lanes8 a, lanes8 b) { return {_mm512_mask_mov_epi64(b.r, k, a.r)}; }
inline lanes8 addif(__mmask8 k, lanes8 a, lanes8 b) { return {_mm512_mask_add_epi64(a.r, k, a.r, b.r)}; }

#include "textio/write/column_generic.h"

// Sixteen values (those in live) into sixteen slots. The decimal exponent,
// the lookups and the significand's shift go sixteen 32-bit lanes at a
// time; the product and the texts eight 64-bit lanes at a time, in two
// halves as unpacking the 32-bit lanes orders them: values 0, 1, 4, 5, 8,
// 9, 12, 13 (the lanes of mask 0x3333) and the others.
inline void put16(const float* v, char* out, unsigned char* len, __mmask16 live, const __m512i* tn,
                  const __m512i* tsl, const __m512i* tsh) {
  const __m512i z = _mm512_setzero_si512();
  __m512i b = _mm512_maskz_loadu_epi32(live, v);
  __m512i mag = _mm512_and_si512(b, set32(0x7FFFFFFF));
  __m512i ex = _mm512_srli_epi32(mag, 23);
  __mmask16 zero = _mm512_cmpeq_epi32_mask(mag, z);
  __mmask16 nz = static_cast<__mmask16>(~zero);
  // Lanes the exact path renders over: subnormal, infinite or not a
  // number here, near a tie below.
  __mmask16 toexact = _mm512_mask_cmpeq_epi32_mask(nz, ex, z) | _mm512_cmpeq_epi32_mask(ex, set32(0xFF));
  __m512i m = _mm512_maskz_or_epi32(nz, _mm512_and_si512(b, set32(0x7FFFFF)), set32(0x800000));

  // E as putf finds it; zeros get 0.
  __m512i e0 = _mm512_srai_epi32(_mm512_mullo_epi32(_mm512_sub_epi32(ex, set32(127)), set32(log10pow2mul)),
                                 log10pow2shift);  // floorlog10pow2
  __mmask16 up = _mm512_cmpge_epu32_mask(mag, look(tn, _mm512_add_epi32(e0, set32(nextbase))));
  __m512i E = _mm512_maskz_mov_epi32(nz, _mm512_mask_add_epi32(e0, up, e0, set32(1)));
  __m512i j = _mm512_sub_epi32(set32(scalebase), E);
  __m512i sl = look(tsl, j), sh = look(tsh, j);
  __m512i c = _mm512_srai_epi32(_mm512_slli_epi32(sl, 20), 20);
  __m512i mm = _mm512_sllv_epi32(m, _mm512_add_epi32(ex, c));  // below 2^28
  __m512i es = _mm512_srai_epi32(E, 31);
  unsigned neg = _mm512_mask_test_epi32_mask(nz, b, set32(0x80000000));

  lanes8 w0a, w1a, w0b, w1b;
  unsigned ta = puttext(lanes8{_mm512_unpacklo_epi32(sl, sh)}, lanes8{_mm512_unpacklo_epi32(mm, z)},
                        lanes8{_mm512_unpacklo_epi32(E, es)}, static_cast<__mmask8>(_pext_u32(neg, 0x3333)), w0a, w1a);
  unsigned tb = puttext(lanes8{_mm512_unpackhi_epi32(sl, sh)}, lanes8{_mm512_unpackhi_epi32(mm, z)},
                        lanes8{_mm512_unpackhi_epi32(E, es)}, static_cast<__mmask8>(_pext_u32(neg, 0xCCCC)), w0b, w1b);
  toexact |= static_cast<__mmask16>(_pdep_u32(ta, 0x3333) | _pdep_u32(tb, 0xCCCC));

  // Slots: the two words of each, then the halves' slots in value order.
  const __m512i lo = _mm512_set_epi64(11, 3, 10, 2, 9, 1, 8, 0), hi = _mm512_set_epi64(15, 7, 14, 6, 13, 5, 12, 4);
  __m512i a0 = _mm512_permutex2var_epi64(w0a.r, lo, w1a.r);  // values 0, 1, 4, 5
  __m512i a1 = _mm512_permutex2var_epi64(w0a.r, hi, w1a.r);  // 8, 9, 12, 13
  __m512i b0 = _mm512_permutex2var_epi64(w0b.r, lo, w1b.r);  // 2, 3, 6, 7
  __m512i b1 = _mm512_permutex2var_epi64(w0b.r, hi, w1b.r);  // 10, 11, 14, 15
  std::uint32_t qm = _pdep_u32(live, 0x55555555) * 3;   // each slot's two words
  _mm512_mask_storeu_epi64(out, static_cast<__mmask8>(qm), _mm512_shuffle_i64x2(a0, b0, 0x44));
  _mm512_mask_storeu_epi64(out + 64, static_cast<__mmask8>(qm >> 8), _mm512_shuffle_i64x2(a0, b0, 0xEE));
  _mm512_mask_storeu_epi64(out + 128, static_cast<__mmask8>(qm >> 16), _mm512_shuffle_i64x2(a1, b1, 0x44));
  _mm512_mask_storeu_epi64(out + 192, static_cast<__mmask8>(qm >> 24), _mm512_shuffle_i64x2(a1, b1, 0xEE));
  _mm_mask_storeu_epi8(len, live, _mm_mask_blend_epi8(static_cast<__mmask16>(neg), _mm_set1_epi8(14), _mm_set1_epi8(15)));

  for (unsigned r = toexact & live; r; r &= r - 1) {
    int i = __builtin_ctz(r);
    char* sl8 = out + i * slotspan;
    len[i] = static_cast<unsigned char>(putfint(sl8, v[i]) - sl8);
  }
}

}  // namespace

void putcol(const float* v, int n, char* slots, unsigned char* len) {
  __m512i tn[6], tsl[6], tsh[6];
  for (int h = 0; h < 6; ++h) {
    tn[h] = _mm512_load_si512(tabs.next + 16 * h);
    tsl[h] = _mm512_load_si512(tabs.scalelo + 16 * h);
    tsh[h] = _mm512_load_si512(tabs.scalehi + 16 * h);
  }
  int i = 0;
  for (; i + 16 <= n; i += 16) put16(v + i, slots + i * slotspan, len + i, 0xFFFF, tn, tsl, tsh);
  if (i < n) put16(v + i, slots + i * slotspan, len + i, static_cast<__mmask16>((1u << (n - i)) - 1), tn, tsl, tsh);
}

}  // namespace avx512
DF_TARGET_END

#endif

}  // namespace textio
