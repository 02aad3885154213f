// SPDX-License-Identifier: MIT
// The block reader with AVX2: white space 32 bytes a compare, a token's
// digits gathered by one shuffle, and common tokens four at a time.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "textio/read/block.h"
#include "textio/read/convert.h"
#include "textio/read/digits.h"
#include "textio/read/number.h"
#include "textio/read/scan.h"

#if DATAFAN_X86LEVELS

DF_TARGET_BEGIN(DF_TARGET_AVX2)
namespace textio::avx2 {
namespace {

#include "textio/read/token_x86.h"

// Bit counts of the eight 16-bit lanes of v: nibbles through a table,
// then byte pairs summed.
inline __m128i popcnt16(__m128i v) {
  const __m128i table = _mm_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
  const __m128i low = _mm_set1_epi8(0x0F);
  __m128i n = _mm_add_epi8(_mm_shuffle_epi8(table, _mm_and_si128(v, low)),
                           _mm_shuffle_epi8(table, _mm_and_si128(_mm_srli_epi16(v, 4), low)));
  return _mm_maddubs_epi16(n, _mm_set1_epi8(1));
}

// a's four 16-bit fields' bit counts in lanes 0-3, b's in 4-7.
inline __m128i count(std::uint64_t a, std::uint64_t b) {
  return popcnt16(_mm_set_epi64x(static_cast<long long>(b), static_cast<long long>(a)));
}

// The five classes of two tokens' 16 bytes (one a 128-bit lane), one bit a
// byte, the first token's in the low 16 bits.
struct classes2 {
  std::uint32_t dig, dot, exp, sign, minus;
};
inline classes2 classify2(__m256i w) {
  auto m = [](__m256i x) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(x)); };
  __m256i d = _mm256_sub_epi8(w, _mm256_set1_epi8('0'));
  __m256i minus = _mm256_cmpeq_epi8(w, _mm256_set1_epi8('-'));
  return {m(_mm256_cmpeq_epi8(_mm256_min_epu8(d, _mm256_set1_epi8(9)), d)),
          m(_mm256_cmpeq_epi8(w, _mm256_set1_epi8('.'))),
          m(_mm256_cmpeq_epi8(_mm256_or_si256(w, _mm256_set1_epi8(0x20)), _mm256_set1_epi8('e'))),
          m(_mm256_or_si256(_mm256_cmpeq_epi8(w, _mm256_set1_epi8('+')), minus)), m(minus)};
}
inline std::uint64_t join(std::uint32_t a, std::uint32_t b) { return a | static_cast<std::uint64_t>(b) << 32; }

inline __m256i load2(const unsigned char* a, const unsigned char* b) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a))),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)), 1);
}

// Four tokens at once, two to a 256-bit vector, each in its own 128-bit
// lane: the AVX-512 build's parse4 (textio/read/block_avx512.cpp) in AVX2.
// The class bitmaps of the four tokens make four 16-bit fields of one
// 64-bit word, as there, so the shape check is the same (shapes4()); the
// counts come from a table of nibbles, and each lane's shuffles gather its
// own token's digits (AVX2's byte shuffle stays within a lane). Returns
// false unless all four are tokens of at most 15 bytes that fasttoken()
// takes; the caller then reads them one at a time. Those beyond Clinger's
// case are marked in far (bit j for token j).
inline bool parse4(const unsigned char* p, const tokpos* st, const tokpos* en, __m256i& wm, __m128i& e10,
                   __m128i& neg, unsigned& far) {
  const __m128i len16 = _mm_sub_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(en)),
                                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(st)));
  if (_mm_movemask_epi8(_mm_cmpgt_epi16(len16, _mm_set1_epi16(15))) & 0xFF) return false;
  __m256i w01 = load2(p + st[0], p + st[1]), w23 = load2(p + st[2], p + st[3]);
  classes2 a = classify2(w01), b = classify2(w23);
  std::uint64_t dig = join(a.dig, b.dig), dot = join(a.dot, b.dot), exp = join(a.exp, b.exp);
  std::uint64_t sign = join(a.sign, b.sign), minus = join(a.minus, b.minus);

  const std::uint64_t lens = static_cast<std::uint64_t>(_mm_cvtsi128_si64(len16));
  std::uint64_t end = 0;
  for (int t = 0; t < 4; ++t) end |= std::uint64_t{1} << (16 * t + ((lens >> (16 * t)) & 0xF));
  shape4 sh;
  if (!shapes4({dig, dot, exp, sign, minus, end}, len16, count, sh)) return false;
  const __m128i nint = sh.nint, nfrac = sh.nfrac, nd = sh.nd, i0 = sh.i0, i5 = sh.i5, nexp = sh.nexp, cn = sh.cn;

  // Each token's counts spread over its lane's bytes: the counts as bytes
  // in both lanes, then a shuffle that picks token 0 or 2 in the low lane
  // and 1 or 3 in the high one.
  const __m256i countsa = _mm256_broadcastsi128_si256(
      _mm_packus_epi16(_mm_unpacklo_epi64(nd, nint), _mm_unpacklo_epi64(i0, i5)));
  const __m256i countsb = _mm256_broadcastsi128_si256(_mm_packus_epi16(nexp, _mm_setzero_si128()));
  const __m256i pick01 = _mm256_setr_epi64x(0, 0, 0x0101010101010101, 0x0101010101010101);
  const __m256i pick23 = _mm256_add_epi8(pick01, _mm256_set1_epi8(2));
  const __m256i iota = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7,
                                        8, 9, 10, 11, 12, 13, 14, 15);
  const __m256i sixteen = _mm256_set1_epi8(16), zero = _mm256_setzero_si256();

  // Mantissa digits right-aligned (the point skipped), then as in
  // mantissashuffle(): pairs, quads, eights, and eight-by-eight in 64 bits;
  // places in front of the digits shuffle from an index with its top bit
  // set, which gives 0.
  auto mantissas = [&](__m256i w, __m256i pick) {
    auto spread = [&](int at) { return _mm256_shuffle_epi8(countsa, _mm256_add_epi8(pick, _mm256_set1_epi8(static_cast<char>(at)))); };
    __m256i kd = _mm256_sub_epi8(_mm256_add_epi8(iota, spread(0)), sixteen);  // digit index, < 0 in front
    __m256i src = _mm256_add_epi8(spread(8), kd);
    src = _mm256_sub_epi8(src, _mm256_cmpgt_epi8(kd, _mm256_sub_epi8(spread(4), _mm256_set1_epi8(1))));  // past the point
    src = _mm256_or_si256(src, _mm256_cmpgt_epi8(zero, kd));
    __m256i d = _mm256_subs_epu8(_mm256_shuffle_epi8(w, src), _mm256_set1_epi8('0'));
    __m256i t = _mm256_maddubs_epi16(d, _mm256_set1_epi16(0x010A));  // bytes 10, 1
    t = _mm256_madd_epi16(t, _mm256_set1_epi32(0x00010064));          // 100, 1
    t = _mm256_packus_epi32(t, t);
    t = _mm256_madd_epi16(t, _mm256_set1_epi32(0x00012710));          // 10000, 1
    return _mm256_add_epi64(_mm256_mul_epu32(t, _mm256_set1_epi64x(100000000)), _mm256_srli_epi64(t, 32));
  };
  // [m0, m0, m1, m1] and [m2, m2, m3, m3] into [m0, m1, m2, m3].
  wm = _mm256_permute4x64_epi64(_mm256_blend_epi32(mantissas(w01, pick01), mantissas(w23, pick23), 0xCC),
                                _MM_SHUFFLE(3, 1, 2, 0));

  // Exponent digits right-aligned, as a four-digit value in each lane's
  // last 32 bits.
  auto exponents = [&](__m256i w, __m256i pick) {
    auto spread = [&](const __m256i& c, int at) { return _mm256_shuffle_epi8(c, _mm256_add_epi8(pick, _mm256_set1_epi8(static_cast<char>(at)))); };
    __m256i ke = _mm256_sub_epi8(_mm256_add_epi8(iota, spread(countsb, 0)), sixteen);
    __m256i src = _mm256_or_si256(_mm256_add_epi8(spread(countsa, 12), ke), _mm256_cmpgt_epi8(zero, ke));
    __m256i e = _mm256_subs_epu8(_mm256_shuffle_epi8(w, src), _mm256_set1_epi8('0'));
    e = _mm256_madd_epi16(_mm256_maddubs_epi16(e, _mm256_set1_epi16(0x010A)), _mm256_set1_epi32(0x00010064));
    return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(e, _mm256_setr_epi32(3, 7, 3, 7, 3, 7, 3, 7)));
  };
  __m128i xv = _mm_unpacklo_epi64(exponents(w01, pick01), exponents(w23, pick23));

  // The decimal exponent, as in fasttoken().
  __m128i eneg = _mm_cvtepu16_epi32(cn);
  e10 = _mm_sub_epi32(_mm_add_epi32(_mm_xor_si128(xv, _mm_sub_epi32(_mm_setzero_si128(), eneg)), eneg),
                      _mm_cvtepu16_epi32(nfrac));
  far = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(_mm_abs_epi32(e10), _mm_set1_epi32(22)))) |
                              _mm256_movemask_pd(_mm256_castsi256_pd(
                                  _mm256_cmpgt_epi64(wm, _mm256_set1_epi64x(std::int64_t{1} << 53)))));
  neg = _mm_srli_si128(cn, 8);
  return true;
}

// Clinger's conversion of four tokens' parts, as in todouble(): w exact
// (at most 2^53, so its two 32-bit halves through the exponent field give
// it exactly), 10^|e| exact (|e| <= 22), one multiply or divide rounding
// once. Tokens beyond his case (far) are put right after; false where
// one cannot be decided.
inline bool convert4(__m256i wm, __m128i e10, __m128i neg, unsigned far, double* out) {
  __m256i h = _mm256_or_si256(_mm256_srli_epi64(wm, 32), _mm256_castpd_si256(_mm256_set1_pd(0x1p84)));
  __m256i l = _mm256_blend_epi32(wm, _mm256_castpd_si256(_mm256_set1_pd(0x1p52)), 0xAA);
  __m256d m = _mm256_add_pd(_mm256_sub_pd(_mm256_castsi256_pd(h), _mm256_set1_pd(0x1p84 + 0x1p52)), _mm256_castsi256_pd(l));
  __m128i a = _mm_min_epu32(_mm_abs_epi32(e10), _mm_set1_epi32(22));  // in the table where far
  __m256d p10 = _mm256_setr_pd(exact10[_mm_cvtsi128_si32(a)], exact10[_mm_extract_epi32(a, 1)],
                               exact10[_mm_extract_epi32(a, 2)], exact10[_mm_extract_epi32(a, 3)]);
  __m256d up = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(_mm_cmpgt_epi32(e10, _mm_set1_epi32(-1))));
  __m256d v = _mm256_blendv_pd(_mm256_div_pd(m, p10), _mm256_mul_pd(m, p10), up);
  __m256i sign = _mm256_slli_epi64(_mm256_cvtepu16_epi64(neg), 63);
  _mm256_storeu_pd(out, _mm256_or_pd(v, _mm256_castsi256_pd(sign)));
  if (!far) return true;
  alignas(32) std::uint64_t w[4], negs[4];
  alignas(16) std::int32_t e[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(w), wm);
  _mm_store_si128(reinterpret_cast<__m128i*>(e), e10);
  _mm256_store_si256(reinterpret_cast<__m256i*>(negs), _mm256_cvtepu16_epi64(neg));
  return convertfar(far, w, e, negs, out);
}

struct level {
  static std::uint64_t wsclassify(const unsigned char* p) {
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    auto ws = [](__m256i v) {
      __m256i d = _mm256_sub_epi8(v, _mm256_set1_epi8(0x09));
      __m256i ctl = _mm256_cmpeq_epi8(_mm256_min_epu8(d, _mm256_set1_epi8(4)), d);
      return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(ctl, _mm256_cmpeq_epi8(v, _mm256_set1_epi8(' ')))));
    };
    return ws(a) | (static_cast<std::uint64_t>(ws(b)) << 32);
  }
  static wclasses wclassify(const unsigned char* q) { return tokclasses(q); }
  static int count(std::uint64_t m) { return std::popcount(m); }
  static int tz(std::uint64_t m) { return tzcnt(m); }
  static std::uint64_t mantissa(const unsigned char* q, int nint, int nfrac) { return mantissashuffle(q, nint, nfrac); }
  static constexpr bool compress = false;
  static constexpr bool indexends = true;
  static std::uint32_t nondigits16(const unsigned char* q) {
    __m128i d = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), _mm_set1_epi8('0'));
    return ~static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d))) & 0xFFFF;
  }
  static constexpr bool groups = true;
  static bool group4(const unsigned char* p, const tokpos* st, const tokpos* en, double* out) {
    __m256i wm;
    __m128i e10, neg;
    unsigned far;
    return parse4(p, st, en, wm, e10, neg, far) && convert4(wm, e10, neg, far, out);
  }
  // Two steps of four: 8, the first 4, or 0.
  static int group8(const unsigned char* p, const tokpos* st, const tokpos* en, double* out) {
    if (!group4(p, st, en, out)) return 0;
    return group4(p, st + 4, en + 4, out + 4) ? 8 : 4;
  }
};

#include "textio/read/block_generic.h"

}  // namespace

int readmany(instream& s, double* out, int n, int& stored) { return readblocks<level>(s, out, n, stored); }

}  // namespace textio::avx2
DF_TARGET_END

#endif
