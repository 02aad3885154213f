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
// The eight digits of q < 10^8 come by fixed-point division in the lanes,
// each step exact over its whole range (asserted below): q / 10^4 =
// (q * 109951163) >> 40, x / 100 = (x * 5243) >> 19 for x < 10^4, x / 10 =
// (x * 6554) >> 16 for x < 100; the exponent's |E| / 10 = (|E| * 103) >> 10.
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

// Eight values' texts in 64-bit lanes, from their scale entries s, shifted
// significands mm and decimal exponents E, the negative ones in neg: the
// slot's bytes 0-7 in w0, 8-15 in w1. Returns the lanes near a tie.
inline __mmask8 text8(__m512i s, __m512i mm, __m512i E, __mmask8 neg, __m512i& w0, __m512i& w1) {
  const __m512i z = _mm512_setzero_si512();
  __m512i p = _mm512_srli_epi64(s, 12);
  __m512i y = _mm512_madd52hi_epu64(z, mm, p);
  __m512i f = _mm512_madd52lo_epu64(z, mm, p);
  constexpr std::uint64_t half = std::uint64_t{1} << 51, near = std::uint64_t{1} << 30;
  __mmask8 odd = _mm512_cmplt_epu64_mask(_mm512_sub_epi64(f, set(half - near)), set(2 * near));
  __m512i q = _mm512_add_epi64(y, _mm512_srli_epi64(f, 51));  // half-up
  __mmask8 carry = _mm512_cmpeq_epi64_mask(q, set(100000000));
  q = _mm512_mask_mov_epi64(q, carry, set(10000000));
  E = _mm512_mask_add_epi64(E, carry, E, set(1));

  // Digits: [q / 10^4, q % 10^4] in 32-bit fields, then each of those as
  // two 16-bit pairs, then each pair as two bytes, first digit lowest.
  __m512i hi = _mm512_srli_epi64(_mm512_mul_epu32(q, set(109951163)), 40);
  __m512i lo = _mm512_sub_epi64(q, _mm512_mul_epu32(hi, set(10000)));
  __m512i t = _mm512_or_si512(hi, _mm512_slli_epi64(lo, 32));
  __m512i a = _mm512_srli_epi16(_mm512_mulhi_epu16(t, _mm512_set1_epi16(5243)), 3);
  __m512i u = _mm512_or_si512(a, _mm512_slli_epi32(_mm512_sub_epi16(t, _mm512_mullo_epi16(a, _mm512_set1_epi16(100))), 16));
  __m512i tens = _mm512_mulhi_epu16(u, _mm512_set1_epi16(6554));
  __m512i ones = _mm512_sub_epi16(u, _mm512_mullo_epi16(tens, _mm512_set1_epi16(10)));
  __m512i dig = _mm512_or_si512(_mm512_or_si512(tens, _mm512_slli_epi16(ones, 8)), _mm512_set1_epi8('0'));

  // "e+0DD": |E| < 100.
  __m512i ae = _mm512_abs_epi64(E);
  __m512i et = _mm512_srli_epi64(_mm512_mul_epu32(ae, set(103)), 10);
  __m512i eo = _mm512_sub_epi64(ae, _mm512_mul_epu32(et, set(10)));
  __m512i etxt = _mm512_add_epi64(_mm512_add_epi64(set(0x303030'2B'65), _mm512_slli_epi64(et, 24)),
                                  _mm512_slli_epi64(eo, 32));
  etxt = _mm512_mask_add_epi64(etxt, _mm512_cmplt_epi64_mask(E, z), etxt, set(('-' - '+') << 8));

  // Bytes 0-7: the first digit, the point, six digits; bytes 8-15: the
  // last digit, the exponent, two unused. A minus sign moves all one on.
  w0 = _mm512_ternarylogic_epi64(_mm512_and_si512(dig, set(0xFF)),
                                 _mm512_and_si512(_mm512_slli_epi64(dig, 8), set(~std::uint64_t{0xFFFF})),
                                 set('.' << 8), 0xFE);
  w1 = _mm512_or_si512(_mm512_srli_epi64(dig, 56), _mm512_slli_epi64(etxt, 8));
  w1 = _mm512_mask_mov_epi64(w1, neg, _mm512_or_si512(_mm512_slli_epi64(w1, 8), _mm512_srli_epi64(w0, 56)));
  w0 = _mm512_mask_mov_epi64(w0, neg, _mm512_or_si512(_mm512_slli_epi64(w0, 8), set('-')));
  return odd;
}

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
  __mmask16 odd = _mm512_mask_cmpeq_epi32_mask(nz, ex, z) | _mm512_cmpeq_epi32_mask(ex, set32(0xFF));
  __m512i m = _mm512_maskz_or_epi32(nz, _mm512_and_si512(b, set32(0x7FFFFF)), set32(0x800000));

  // E as putf finds it; zeros get 0.
  __m512i e0 = _mm512_srai_epi32(_mm512_mullo_epi32(_mm512_sub_epi32(ex, set32(127)), set32(78913)), 18);
  __mmask16 up = _mm512_cmpge_epu32_mask(mag, look(tn, _mm512_add_epi32(e0, set32(tof))));
  __m512i E = _mm512_maskz_mov_epi32(nz, _mm512_mask_add_epi32(e0, up, e0, set32(1)));
  __m512i j = _mm512_sub_epi32(set32(jof), E);
  __m512i sl = look(tsl, j), sh = look(tsh, j);
  __m512i c = _mm512_srai_epi32(_mm512_slli_epi32(sl, 20), 20);
  __m512i mm = _mm512_sllv_epi32(m, _mm512_add_epi32(ex, c));  // below 2^28
  __m512i es = _mm512_srai_epi32(E, 31);
  unsigned neg = _mm512_mask_test_epi32_mask(nz, b, set32(0x80000000));

  __m512i w0a, w1a, w0b, w1b;
  unsigned oa = text8(_mm512_unpacklo_epi32(sl, sh), _mm512_unpacklo_epi32(mm, z), _mm512_unpacklo_epi32(E, es),
                      static_cast<__mmask8>(_pext_u32(neg, 0x3333)), w0a, w1a);
  unsigned ob = text8(_mm512_unpackhi_epi32(sl, sh), _mm512_unpackhi_epi32(mm, z), _mm512_unpackhi_epi32(E, es),
                      static_cast<__mmask8>(_pext_u32(neg, 0xCCCC)), w0b, w1b);
  odd |= static_cast<__mmask16>(_pdep_u32(oa, 0x3333) | _pdep_u32(ob, 0xCCCC));

  // Slots: the two words of each, then the halves' slots in value order.
  const __m512i lo = _mm512_set_epi64(11, 3, 10, 2, 9, 1, 8, 0), hi = _mm512_set_epi64(15, 7, 14, 6, 13, 5, 12, 4);
  __m512i a0 = _mm512_permutex2var_epi64(w0a, lo, w1a);  // values 0, 1, 4, 5
  __m512i a1 = _mm512_permutex2var_epi64(w0a, hi, w1a);  // 8, 9, 12, 13
  __m512i b0 = _mm512_permutex2var_epi64(w0b, lo, w1b);  // 2, 3, 6, 7
  __m512i b1 = _mm512_permutex2var_epi64(w0b, hi, w1b);  // 10, 11, 14, 15
  std::uint32_t qm = _pdep_u32(live, 0x55555555) * 3;   // each slot's two words
  _mm512_mask_storeu_epi64(out, static_cast<__mmask8>(qm), _mm512_shuffle_i64x2(a0, b0, 0x44));
  _mm512_mask_storeu_epi64(out + 64, static_cast<__mmask8>(qm >> 8), _mm512_shuffle_i64x2(a0, b0, 0xEE));
  _mm512_mask_storeu_epi64(out + 128, static_cast<__mmask8>(qm >> 16), _mm512_shuffle_i64x2(a1, b1, 0x44));
  _mm512_mask_storeu_epi64(out + 192, static_cast<__mmask8>(qm >> 24), _mm512_shuffle_i64x2(a1, b1, 0xEE));
  _mm_mask_storeu_epi8(len, live, _mm_mask_blend_epi8(static_cast<__mmask16>(neg), _mm_set1_epi8(14), _mm_set1_epi8(15)));

  for (unsigned r = odd & live; r; r &= r - 1) {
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
