// SPDX-License-Identifier: MIT
// The block reader with AVX2: white space 32 bytes a compare, a token's
// digits gathered by one shuffle, and common tokens four at a time, by the
// shared parse (textio/read/token_x86.h) over two 256-bit registers.
#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <type_traits>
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

// Bit counts of the eight 16-bit lanes of v: nibbles through a table,
// then byte pairs summed.
inline __m128i popcnt16(__m128i v) {
  const __m128i table = _mm_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
  const __m128i low = _mm_set1_epi8(0x0F);
  __m128i n = _mm_add_epi8(_mm_shuffle_epi8(table, _mm_and_si128(v, low)),
                           _mm_shuffle_epi8(table, _mm_and_si128(_mm_srli_epi16(v, 4), low)));
  return _mm_maddubs_epi16(n, _mm_set1_epi8(1));
}

inline __m256i load2(const unsigned char* a, const unsigned char* b) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a))),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)), 1);
}

// Four tokens' 16 bytes, two to a 256-bit register, each in its own
// 128-bit lane (AVX2's byte shuffle stays within a lane): tokens 0 and 1
// in lo, 2 and 3 in hi. A mask is a byte of ones; the count table is held
// in both lanes of a and b, its bytes 0-15 and 16-31.
struct bytes4 {
  __m256i lo, hi;
  struct mask {
    __m256i lo, hi;
  };
  struct table {
    __m256i a, b;
  };
  static bytes4 both(__m256i v) { return {v, v}; }
  static bytes4 load(const unsigned char* p, const tokpos* st) {
    return {load2(p + st[0], p + st[1]), load2(p + st[2], p + st[3])};
  }
  static bytes4 splat(char c) { return both(_mm256_set1_epi8(c)); }
  static bytes4 splat16(std::uint16_t x) { return both(_mm256_set1_epi16(static_cast<short>(x))); }
  static bytes4 splat32(std::uint32_t x) { return both(_mm256_set1_epi32(static_cast<int>(x))); }
  static bytes4 splat64(std::uint64_t x) { return both(_mm256_set1_epi64x(static_cast<long long>(x))); }
  static bytes4 index() {
    return both(_mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9,
                                 10, 11, 12, 13, 14, 15));
  }
  static table counts(__m128i lo, __m128i hi) {
    return {_mm256_broadcastsi128_si256(lo), _mm256_broadcastsi128_si256(hi)};
  }
  static __m128i count16(std::uint64_t a, std::uint64_t b) {
    return popcnt16(_mm_set_epi64x(static_cast<long long>(b), static_cast<long long>(a)));
  }
  static std::uint64_t endbits(__m128i len16) {
    const std::uint64_t lens = static_cast<std::uint64_t>(_mm_cvtsi128_si64(len16));
    std::uint64_t end = 0;
    for (int t = 0; t < 4; ++t) end |= std::uint64_t{1} << (16 * t + ((lens >> (16 * t)) & 0xF));
    return end;
  }
  static bool toolong(__m128i len16) { return _mm_movemask_epi8(_mm_cmpgt_epi16(len16, _mm_set1_epi16(15))) & 0xFF; }
  // Signed compares: w is below 10^16.
  static unsigned far(__m256i wm, __m128i e10) {
    return static_cast<unsigned>(
        _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(_mm_abs_epi32(e10), _mm_set1_epi32(22)))) |
        _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(wm, _mm256_set1_epi64x(std::int64_t{1} << 53)))));
  }
};
using mask4 = bytes4::mask;
inline bytes4 operator+(bytes4 a, bytes4 b) { return {_mm256_add_epi8(a.lo, b.lo), _mm256_add_epi8(a.hi, b.hi)}; }
inline bytes4 operator-(bytes4 a, bytes4 b) { return {_mm256_sub_epi8(a.lo, b.lo), _mm256_sub_epi8(a.hi, b.hi)}; }
inline bytes4 operator|(bytes4 a, bytes4 b) { return {_mm256_or_si256(a.lo, b.lo), _mm256_or_si256(a.hi, b.hi)}; }
inline bytes4 subsat(bytes4 a, bytes4 b) { return {_mm256_subs_epu8(a.lo, b.lo), _mm256_subs_epu8(a.hi, b.hi)}; }
inline mask4 eq(bytes4 a, bytes4 b) { return {_mm256_cmpeq_epi8(a.lo, b.lo), _mm256_cmpeq_epi8(a.hi, b.hi)}; }
inline mask4 leu(bytes4 a, bytes4 b) {
  return {_mm256_cmpeq_epi8(_mm256_min_epu8(a.lo, b.lo), a.lo), _mm256_cmpeq_epi8(_mm256_min_epu8(a.hi, b.hi), a.hi)};
}
// a >= b as a > b - 1: b is a count here, never the lowest byte.
inline mask4 ge(bytes4 a, bytes4 b) {
  const __m256i one = _mm256_set1_epi8(1);
  return {_mm256_cmpgt_epi8(a.lo, _mm256_sub_epi8(b.lo, one)), _mm256_cmpgt_epi8(a.hi, _mm256_sub_epi8(b.hi, one))};
}
inline mask4 operator|(mask4 a, mask4 b) { return {_mm256_or_si256(a.lo, b.lo), _mm256_or_si256(a.hi, b.hi)}; }
inline std::uint64_t bits(mask4 k) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(k.lo)) |
         static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(k.hi))) << 32;
}
// The ones of a mask are -1.
inline bytes4 inc(mask4 k, bytes4 a) { return {_mm256_sub_epi8(a.lo, k.lo), _mm256_sub_epi8(a.hi, k.hi)}; }
// An index with its top bit set shuffles in 0.
inline bytes4 lookup(bytes4 a, bytes4 at, bytes4 i) {
  const __m256i z = _mm256_setzero_si256();
  return {_mm256_shuffle_epi8(a.lo, _mm256_or_si256(at.lo, _mm256_cmpgt_epi8(z, i.lo))),
          _mm256_shuffle_epi8(a.hi, _mm256_or_si256(at.hi, _mm256_cmpgt_epi8(z, i.hi)))};
}
// Token 0 or 2 picks in the low lane, 1 or 3 in the high one.
inline bytes4 spread(const bytes4::table& c, int at) {
  const __m256i pick01 = _mm256_setr_epi64x(0, 0, 0x0101010101010101, 0x0101010101010101);
  const __m256i pick23 = _mm256_add_epi8(pick01, _mm256_set1_epi8(2));
  const __m256i& t = at < 16 ? c.a : c.b;
  const __m256i from = _mm256_set1_epi8(static_cast<char>(at & 15));
  return {_mm256_shuffle_epi8(t, _mm256_add_epi8(pick01, from)), _mm256_shuffle_epi8(t, _mm256_add_epi8(pick23, from))};
}
inline bytes4 maddubs(bytes4 a, bytes4 b) { return {_mm256_maddubs_epi16(a.lo, b.lo), _mm256_maddubs_epi16(a.hi, b.hi)}; }
inline bytes4 madd16(bytes4 a, bytes4 b) { return {_mm256_madd_epi16(a.lo, b.lo), _mm256_madd_epi16(a.hi, b.hi)}; }
inline bytes4 packus32(bytes4 a) { return {_mm256_packus_epi32(a.lo, a.lo), _mm256_packus_epi32(a.hi, a.hi)}; }
inline bytes4 mul32(bytes4 a, bytes4 b) { return {_mm256_mul_epu32(a.lo, b.lo), _mm256_mul_epu32(a.hi, b.hi)}; }
inline bytes4 shr64(bytes4 a, int n) { return {_mm256_srli_epi64(a.lo, n), _mm256_srli_epi64(a.hi, n)}; }
inline bytes4 add64(bytes4 a, bytes4 b) { return {_mm256_add_epi64(a.lo, b.lo), _mm256_add_epi64(a.hi, b.hi)}; }
// [x0, x0, x1, x1] and [x2, x2, x3, x3] (a lane holds its value twice)
// into [x0, x1, x2, x3].
inline __m256i firsts64(bytes4 a) {
  return _mm256_permute4x64_epi64(_mm256_blend_epi32(a.lo, a.hi, 0xCC), _MM_SHUFFLE(3, 1, 2, 0));
}
inline __m128i lasts32(bytes4 a) {
  const __m256i last = _mm256_setr_epi32(3, 7, 3, 7, 3, 7, 3, 7);
  return _mm_unpacklo_epi64(_mm256_castsi256_si128(_mm256_permutevar8x32_epi32(a.lo, last)),
                            _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(a.hi, last)));
}

#include "textio/read/token_x86.h"

// Clinger's conversion of four tokens' parts, as in todouble(): w exact
// (at most 2^53, so its two 32-bit halves through the exponent field give
// it exactly), 10^|e| exact (|e| <= 22), one multiply or divide rounding
// once. Tokens beyond his case (far) are put right after; false where
// one cannot be decided.
inline bool convert4(const parts4& r, double* out) {
  const __m256i wm = r.wm;
  const __m128i e10 = r.e10, neg = _mm_srli_si128(r.minus, 8);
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
  if (!r.far) return true;
  alignas(32) std::uint64_t w[4], negs[4];
  alignas(16) std::int32_t e[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(w), wm);
  _mm_store_si128(reinterpret_cast<__m128i*>(e), e10);
  _mm256_store_si256(reinterpret_cast<__m256i*>(negs), _mm256_cvtepu16_epi64(neg));
  return convertfar(r.far, w, e, negs, out);
}

struct level {
  static std::uint64_t whitespace64(const unsigned char* p) {
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    auto ws = [](__m256i v) {
      __m256i d = _mm256_sub_epi8(v, _mm256_set1_epi8(0x09));
      __m256i ctl = _mm256_cmpeq_epi8(_mm256_min_epu8(d, _mm256_set1_epi8(4)), d);
      return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(ctl, _mm256_cmpeq_epi8(v, _mm256_set1_epi8(' ')))));
    };
    return ws(a) | (static_cast<std::uint64_t>(ws(b)) << 32);
  }
  static classes32 classify32(const unsigned char* q) { return avx2::classify32(q); }
  static int count(std::uint64_t m) { return std::popcount(m); }
  static int tz(std::uint64_t m) { return tzcnt(m); }
  static std::uint64_t mantissa32(const unsigned char* q, int nint, int nfrac) { return avx2::mantissa32(q, nint, nfrac); }
  static constexpr bool compress = false;
  static constexpr bool indexends = true;
  static std::uint32_t nondigits16(const unsigned char* q) { return nondigits(q); }
  static constexpr bool groups = true;
  static bool group4(const unsigned char* p, const tokpos* st, const tokpos* en, double* out) {
    parts4 r;
    return parse4<bytes4>(p, st, en, r) && convert4(r, out);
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
