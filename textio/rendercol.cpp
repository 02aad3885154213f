// SPDX-License-Identifier: MIT
// A column of values rendered eight at a time with AVX-512: putf's method
// (textio/renderfast.h) in eight 64-bit lanes, with the 52-bit multiplies
// of AVX-512 IFMA for its product.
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
#include "textio/rendercol.h"

#include <cstdint>
#include <cstring>

#include "textio/platform.h"
#include "textio/pow10f.h"
#include "textio/readnum.h"

namespace textio {

void putcol_slow(const float* v, int n, char* slots, unsigned char* len) {
  for (int i = 0; i < n; ++i) {
    char* s = slots + i * slotspan;
    len[i] = static_cast<unsigned char>(putf(s, v[i]) - s);
  }
}

#if DATAFAN_X86LEVELS

namespace {

// Normal floats have decimal exponents E from -38 to 38: the scales
// k = 7 - E index p10m at j = jof - E, from 0 to 76, and the first
// estimate's next power E0 + 1 indexes pow10f at E0 + tof + 8, from 8 on.
// Both lookups run over 80 entries, five permutes of 16 each.
constexpr int ntab = 80;
constexpr int emin = -38, emax = 38;
constexpr int jof = 7 - p10kmin;
constexpr int tof = 1 - pow10fmin - 8;
static_assert(jof - emax >= 0 && jof - emin < ntab && jof - emin < p10kmax - p10kmin + 1);
static_assert(emin + tof >= 0 && emax + tof < ntab && emax + tof + 8 < pow10fmax - pow10fmin + 1);

// The scale's 52 bits above a 12-bit field c = p10b - 87: the shift of m
// is then its exponent field plus c, as 63 - sh = 63 + (ex - 150) + p10b.
struct tables {
  alignas(64) std::uint64_t scale[ntab];
  alignas(64) std::uint64_t next[ntab];
};
constexpr tables tabs = [] {
  tables t{};
  for (int j = 0; j < ntab; ++j) {
    std::int64_t c = p10b[j] - 87;
    t.scale[j] = (p10m[j] >> 11) << 12 | (static_cast<std::uint64_t>(c) & 0xFFF);
    t.next[j] = pow10f[j + 8 < pow10fmax - pow10fmin + 1 ? j + 8 : pow10fmax - pow10fmin];
  }
  return t;
}();
static_assert(p10b[0] - 87 >= -2048 && p10b[ntab - 1] - 87 < 2048, "c fits 12 bits");

// Every normal exponent field finds its lookups in the tables, and for each
// decimal exponent its binade holds, a shift of m by 0 to 4 bits.
constexpr bool inrange() {
  for (int ex = 1; ex <= 254; ++ex) {
    int e0 = ((ex - 127) * 78913) >> 18;
    if (e0 + tof < 0 || e0 + tof >= ntab) return false;
    std::uint32_t low = static_cast<std::uint32_t>(ex) << 23, high = low | 0x7FFFFF;
    std::uint32_t next = pow10f[e0 + 1 - pow10fmin];
    for (int E = e0; E <= e0 + 1; ++E) {
      if (E == e0 ? low >= next : high < next) continue;  // not in this binade
      int j = jof - E;
      if (E < emin || E > emax || j < 0 || j >= ntab) return false;
      int s = ex + p10b[j] - 87;
      if (s < 0 || s > 4) return false;
    }
  }
  return true;
}
static_assert(inrange());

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

}  // namespace

DF_TARGET_BEGIN(DF_TARGET_AVX512)
namespace avx512 {
namespace {

inline __m512i set(std::uint64_t x) { return _mm512_set1_epi64(static_cast<long long>(x)); }

// t[j] for j from 0 to 79, the table in ten registers.
inline __m512i look(const __m512i* t, __m512i j) {
  __m512i r = _mm512_permutex2var_epi64(t[0], j, t[1]);
  for (int h = 1; h < 5; ++h) {
    __mmask8 k = _mm512_cmpge_epi64_mask(j, set(16 * h));
    r = _mm512_mask_mov_epi64(r, k, _mm512_permutex2var_epi64(t[2 * h], j, t[2 * h + 1]));
  }
  return r;
}

// Eight values (those in live) into eight slots.
inline void put8(const float* v, char* out, unsigned char* len, __mmask8 live, const __m512i* ts,
                 const __m512i* tn) {
  const __m512i z = _mm512_setzero_si512();
  __m512i b = _mm512_cvtepu32_epi64(_mm256_maskz_loadu_epi32(live, v));
  __m512i mag = _mm512_and_si512(b, set(0x7FFFFFFF));
  __m512i ex = _mm512_srli_epi64(mag, 23);
  __mmask8 zero = _mm512_cmpeq_epi64_mask(mag, z);
  __mmask8 odd = _mm512_mask_cmpeq_epi64_mask(static_cast<__mmask8>(~zero), ex, z) |
                 _mm512_cmpeq_epi64_mask(ex, set(0xFF));
  __m512i m = _mm512_maskz_or_epi64(static_cast<__mmask8>(~zero), _mm512_and_si512(b, set(0x7FFFFF)),
                                    set(0x800000));

  // E as putf finds it; zeros get 0.
  __m512i e0 = _mm512_srai_epi64(_mm512_mul_epi32(_mm512_sub_epi64(ex, set(127)), set(78913)), 18);
  __mmask8 up = _mm512_cmpge_epu64_mask(mag, look(tn, _mm512_add_epi64(e0, set(tof))));
  __m512i E = _mm512_mask_add_epi64(e0, up, e0, set(1));
  __m512i s = look(ts, _mm512_sub_epi64(set(jof), E));
  __m512i p = _mm512_srli_epi64(s, 12);
  __m512i c = _mm512_srai_epi64(_mm512_slli_epi64(s, 52), 52);
  __m512i mm = _mm512_sllv_epi64(m, _mm512_add_epi64(ex, c));
  __m512i y = _mm512_madd52hi_epu64(z, mm, p);
  __m512i f = _mm512_madd52lo_epu64(z, mm, p);
  constexpr std::uint64_t half = std::uint64_t{1} << 51, near = std::uint64_t{1} << 30;
  odd |= _mm512_cmplt_epu64_mask(_mm512_sub_epi64(f, set(half - near)), set(2 * near));
  __m512i q = _mm512_add_epi64(y, _mm512_srli_epi64(f, 51));  // half-up
  __mmask8 carry = _mm512_cmpeq_epi64_mask(q, set(100000000));
  q = _mm512_mask_mov_epi64(q, carry, set(10000000));
  E = _mm512_maskz_mov_epi64(static_cast<__mmask8>(~zero), _mm512_mask_add_epi64(E, carry, E, set(1)));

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
  __m512i w0 = _mm512_ternarylogic_epi64(_mm512_and_si512(dig, set(0xFF)),
                                         _mm512_and_si512(_mm512_slli_epi64(dig, 8), set(~std::uint64_t{0xFFFF})),
                                         set('.' << 8), 0xFE);
  __m512i w1 = _mm512_or_si512(_mm512_srli_epi64(dig, 56), _mm512_slli_epi64(etxt, 8));
  __mmask8 neg = _mm512_mask_test_epi64_mask(static_cast<__mmask8>(~zero), b, set(0x80000000));
  w1 = _mm512_mask_mov_epi64(w1, neg, _mm512_or_si512(_mm512_slli_epi64(w1, 8), _mm512_srli_epi64(w0, 56)));
  w0 = _mm512_mask_mov_epi64(w0, neg, _mm512_or_si512(_mm512_slli_epi64(w0, 8), set('-')));

  __m512i s0 = _mm512_permutex2var_epi64(w0, _mm512_set_epi64(11, 3, 10, 2, 9, 1, 8, 0), w1);
  __m512i s1 = _mm512_permutex2var_epi64(w0, _mm512_set_epi64(15, 7, 14, 6, 13, 5, 12, 4), w1);
  unsigned qm = _pdep_u32(live, 0x5555) * 3;  // each slot's two words
  _mm512_mask_storeu_epi64(out, static_cast<__mmask8>(qm), s0);
  _mm512_mask_storeu_epi64(out + 64, static_cast<__mmask8>(qm >> 8), s1);
  _mm512_mask_cvtepi64_storeu_epi8(len, live, _mm512_mask_add_epi64(set(14), neg, set(14), set(1)));

  for (unsigned r = odd & live; r; r &= r - 1) {
    int i = __builtin_ctz(r);
    char* sl = out + i * slotspan;
    len[i] = static_cast<unsigned char>(putfint(sl, v[i]) - sl);
  }
}

}  // namespace

void putcol(const float* v, int n, char* slots, unsigned char* len) {
  __m512i ts[10], tn[10];
  for (int h = 0; h < 10; ++h) {
    ts[h] = _mm512_load_si512(tabs.scale + 8 * h);
    tn[h] = _mm512_load_si512(tabs.next + 8 * h);
  }
  int i = 0;
  for (; i + 8 <= n; i += 8) put8(v + i, slots + i * slotspan, len + i, 0xFF, ts, tn);
  if (i < n) put8(v + i, slots + i * slotspan, len + i, static_cast<__mmask8>((1u << (n - i)) - 1), ts, tn);
}

}  // namespace avx512
DF_TARGET_END

#endif

bool putcolwide() { return DATAFAN_X86LEVELS && simdnow() == simd::avx512; }

void putcol(const float* v, int n, char* slots, unsigned char* len) {
#if DATAFAN_X86LEVELS
  if (putcolwide()) return avx512::putcol(v, n, slots, len);
#endif
  putcol_slow(v, n, slots, len);
}

}  // namespace textio
