// SPDX-License-Identifier: MIT
// The block reader with AVX-512 (BW, VL, DQ, VBMI, VBMI2, BITALG): white
// space in one compare a block, token offsets by one compress, and eight
// common tokens a step, parsed four by four in 16-byte lanes (the shared
// parse of textio/read/token_x86.h over one 512-bit register) and
// converted eight-wide.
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

DF_TARGET_BEGIN(DF_TARGET_AVX512READ)
namespace textio::avx512 {
namespace {

// Four tokens' 16 bytes, each in a 128-bit lane of one register; a mask
// is one bit a byte, and the count table is one register's first 32 bytes,
// which a byte permute reads across lanes.
struct bytes4 {
  __m512i r;
  struct mask {
    __mmask64 k;
  };
  struct table {
    __m512i r;
  };
  static bytes4 load(const unsigned char* p, const tokpos* st) {
    __m512i w = _mm512_castsi128_si512(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + st[0])));
    w = _mm512_inserti32x4(w, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + st[1])), 1);
    w = _mm512_inserti32x4(w, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + st[2])), 2);
    return {_mm512_inserti32x4(w, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + st[3])), 3)};
  }
  static bytes4 splat(char c) { return {_mm512_set1_epi8(c)}; }
  static bytes4 splat16(std::uint16_t x) { return {_mm512_set1_epi16(static_cast<short>(x))}; }
  static bytes4 splat32(std::uint32_t x) { return {_mm512_set1_epi32(static_cast<int>(x))}; }
  static bytes4 splat64(std::uint64_t x) { return {_mm512_set1_epi64(static_cast<long long>(x))}; }
  static bytes4 index() {
    return {_mm512_set_epi64(0x0F0E0D0C0B0A0908, 0x0706050403020100, 0x0F0E0D0C0B0A0908, 0x0706050403020100,
                             0x0F0E0D0C0B0A0908, 0x0706050403020100, 0x0F0E0D0C0B0A0908, 0x0706050403020100)};
  }
  static table counts(__m128i lo, __m128i hi) { return {_mm512_inserti32x4(_mm512_castsi128_si512(lo), hi, 1)}; }
  // BITALG's bit counts of 16-bit lanes.
  static __m128i count16(std::uint64_t a, std::uint64_t b) {
    return _mm_popcnt_epi16(_mm_set_epi64x(static_cast<long long>(b), static_cast<long long>(a)));
  }
  static std::uint64_t endbits(__m128i len16) {
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_sllv_epi16(_mm_set1_epi16(1), len16)));
  }
  static bool toolong(__m128i len16) { return _mm_mask_cmpgt_epu16_mask(0xF, len16, _mm_set1_epi16(15)); }
  static unsigned far(__m256i wm, __m128i e10) {
    return _mm_cmpgt_epu32_mask(_mm_abs_epi32(e10), _mm_set1_epi32(22)) |
           _mm256_cmpgt_epu64_mask(wm, _mm256_set1_epi64x(std::int64_t{1} << 53));
  }
};
using mask4 = bytes4::mask;
inline bytes4 operator+(bytes4 a, bytes4 b) { return {_mm512_add_epi8(a.r, b.r)}; }
inline bytes4 operator-(bytes4 a, bytes4 b) { return {_mm512_sub_epi8(a.r, b.r)}; }
inline bytes4 operator|(bytes4 a, bytes4 b) { return {_mm512_or_si512(a.r, b.r)}; }
inline bytes4 subsat(bytes4 a, bytes4 b) { return {_mm512_subs_epu8(a.r, b.r)}; }
inline mask4 eq(bytes4 a, bytes4 b) { return {_mm512_cmpeq_epi8_mask(a.r, b.r)}; }
inline mask4 leu(bytes4 a, bytes4 b) { return {_mm512_cmple_epu8_mask(a.r, b.r)}; }
inline mask4 ge(bytes4 a, bytes4 b) { return {_mm512_cmpge_epi8_mask(a.r, b.r)}; }
inline mask4 operator|(mask4 a, mask4 b) { return {static_cast<__mmask64>(a.k | b.k)}; }
inline std::uint64_t bits(mask4 k) { return k.k; }
inline bytes4 inc(mask4 k, bytes4 a) { return {_mm512_mask_add_epi8(a.r, k.k, a.r, _mm512_set1_epi8(1))}; }
inline bytes4 lookup(bytes4 a, bytes4 at, bytes4 i) {
  return {_mm512_maskz_shuffle_epi8(_mm512_cmpge_epi8_mask(i.r, _mm512_setzero_si512()), a.r, at.r)};
}
inline bytes4 spread(const bytes4::table& c, int at) {
  const __m512i lane = _mm512_set_epi64(0x0303030303030303, 0x0303030303030303, 0x0202020202020202,
                                        0x0202020202020202, 0x0101010101010101, 0x0101010101010101, 0, 0);
  return {_mm512_permutexvar_epi8(_mm512_add_epi8(lane, _mm512_set1_epi8(static_cast<char>(at))), c.r)};
}
inline bytes4 maddubs(bytes4 a, bytes4 b) { return {_mm512_maddubs_epi16(a.r, b.r)}; }
inline bytes4 madd16(bytes4 a, bytes4 b) { return {_mm512_madd_epi16(a.r, b.r)}; }
inline bytes4 packus32(bytes4 a) { return {_mm512_packus_epi32(a.r, a.r)}; }
inline bytes4 mul32(bytes4 a, bytes4 b) { return {_mm512_mul_epu32(a.r, b.r)}; }
inline bytes4 shr64(bytes4 a, int n) { return {_mm512_srli_epi64(a.r, static_cast<unsigned>(n))}; }
inline bytes4 add64(bytes4 a, bytes4 b) { return {_mm512_add_epi64(a.r, b.r)}; }
inline __m256i firsts64(bytes4 a) {
  return _mm512_castsi512_si256(_mm512_permutexvar_epi64(_mm512_set_epi64(0, 0, 0, 0, 6, 4, 2, 0), a.r));
}
inline __m128i lasts32(bytes4 a) {
  return _mm512_castsi512_si128(
      _mm512_permutexvar_epi32(_mm512_set_epi32(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 15, 11, 7, 3), a.r));
}

#include "textio/read/token_x86.h"

// A token's classes as classify32() gives them, each compare straight
// into a mask.
inline classes32 classes32k(const unsigned char* q) {
  __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
  __mmask32 minus = _mm256_cmpeq_epi8_mask(v, k32(kminus));
  return {_mm256_cmple_epu8_mask(_mm256_sub_epi8(v, k32(kzero)), k32(knine)),
          _mm256_cmpeq_epi8_mask(v, k32(kdot)),
          _mm256_cmpeq_epi8_mask(_mm256_or_si256(v, k32(klow)), k32(ke)),
          _mm256_cmpeq_epi8_mask(v, k32(kplus)) | minus,
          minus};
}

// mantissa32() with one byte permute across the 32 bytes (VBMI), its
// places in front of the digits zeroed by the permute's mask.
inline std::uint64_t mantissa32k(const unsigned char* q, int nint, int nfrac) {
  __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
  __m256i kd = _mm256_add_epi8(iota32(), _mm256_set1_epi8(static_cast<char>(nint + nfrac - 32)));
  __m256i src = _mm256_mask_add_epi8(kd, _mm256_cmpge_epi8_mask(kd, _mm256_set1_epi8(static_cast<char>(nint))), kd,
                                     _mm256_set1_epi8(1));
  __m256i g = _mm256_maskz_permutexvar_epi8(_mm256_movepi8_mask(_mm256_xor_si256(kd, _mm256_set1_epi8(-128))), src, v);
  return digitvalue32(_mm256_subs_epu8(g, k32(kzero)));
}

// One compare a class, straight into a mask.
inline std::uint64_t whitespace64(const unsigned char* p) {
  __m512i v = _mm512_loadu_si512(p);
  return _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(' ')) |
         _mm512_cmple_epu8_mask(_mm512_sub_epi8(v, _mm512_set1_epi8(0x09)), _mm512_set1_epi8(4));
}

// flatten() by one compress: the byte offsets 0 to 63 where m has bits,
// packed, then widened, the first 32 of them (a block has at most 32).
inline void flatten(std::uint64_t m, tokpos base, tokpos* out, int& n) {
  const __m512i iota = _mm512_set_epi64(0x3F3E3D3C3B3A3938, 0x3736353433323130, 0x2F2E2D2C2B2A2928, 0x2726252423222120,
                                        0x1F1E1D1C1B1A1918, 0x1716151413121110, 0x0F0E0D0C0B0A0908, 0x0706050403020100);
  static_assert(flatslack >= 32, "32 written whatever the count");
  __m512i at = _mm512_maskz_compress_epi8(m, iota);
  __m512i b = _mm512_set1_epi16(static_cast<short>(base));
  _mm512_storeu_si512(out + n, _mm512_add_epi16(_mm512_cvtepu8_epi16(_mm512_castsi512_si256(at)), b));
  n += std::popcount(m);
}

// The tokens of a and b (the second four, where there are eight) beyond
// Clinger's case, put right in out.
inline bool convertfar8(const parts4& a, const parts4* b, double* out) {
  alignas(32) std::uint64_t w[8], neg[8];
  alignas(16) std::int32_t e[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(w), a.wm);
  _mm_store_si128(reinterpret_cast<__m128i*>(e), a.e10);
  _mm256_store_si256(reinterpret_cast<__m256i*>(neg), _mm256_cvtepu16_epi64(_mm_srli_si128(a.minus, 8)));
  unsigned far = a.far;
  if (b) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(w + 4), b->wm);
    _mm_store_si128(reinterpret_cast<__m128i*>(e + 4), b->e10);
    _mm256_store_si256(reinterpret_cast<__m256i*>(neg + 4), _mm256_cvtepu16_epi64(_mm_srli_si128(b->minus, 8)));
    far |= b->far << 4;
  }
  return convertfar(far, w, e, neg, out);
}

// Clinger's conversion of eight tokens' parts, as in todouble(): w exact
// (at most 2^53), 10^|e| exact (|e| <= 22), so one multiply or divide
// rounds once. Four tokens take the lower lanes, zeros in the others.
inline __m512d clinger8(__m512i wm, __m256i e10, __m512i neg) {
  __m512d m = _mm512_cvtepu64_pd(wm);
  __m256i a = _mm256_abs_epi32(e10);
  // 10^a from the table by permutes, not a gather (microcoded, and slow
  // where the processor guards against gather data sampling).
  __m512i ai = _mm512_cvtepu32_epi64(a);
  __m512d p16 = _mm512_permutex2var_pd(_mm512_loadu_pd(exact10), ai, _mm512_loadu_pd(exact10 + 8));  // a & 15
  __m512d p24 = _mm512_permutexvar_pd(ai, _mm512_maskz_loadu_pd(0x7F, exact10 + 16));  // 16 + (a & 7), to 22
  __m512d p10 = _mm512_mask_mov_pd(p16, _mm512_cmpge_epu64_mask(ai, _mm512_set1_epi64(16)), p24);
  __m512d v = _mm512_mask_blend_pd(_mm256_cmpge_epi32_mask(e10, _mm256_setzero_si256()), _mm512_div_pd(m, p10),
                                   _mm512_mul_pd(m, p10));
  return _mm512_or_pd(v, _mm512_castsi512_pd(neg));
}
inline __m512i sign4(__m128i minus) { return _mm512_slli_epi64(_mm512_cvtepu16_epi64(_mm_srli_si128(minus, 8)), 63); }

// Four tokens' values into out[0] to out[3]; false where one cannot be
// decided.
inline bool convert4(const parts4& a, double* out) {
  __m512d v = clinger8(_mm512_zextsi256_si512(a.wm), _mm256_zextsi128_si256(a.e10), sign4(a.minus));
  _mm256_storeu_pd(out, _mm512_castpd512_pd256(v));
  return !a.far || convertfar8(a, nullptr, out);
}

inline bool group4(const unsigned char* p, const tokpos* st, const tokpos* en, double* out) {
  parts4 a;
  return parse4<bytes4>(p, st, en, a) && convert4(a, out);
}

// Eight tokens, the conversion eight-wide: returns how many it read (8;
// 4 when the second four are not all common tokens; 0).
inline int group8(const unsigned char* p, const tokpos* st, const tokpos* en, double* out) {
  parts4 a, b;
  if (!parse4<bytes4>(p, st, en, a)) return 0;
  if (!parse4<bytes4>(p, st + 4, en + 4, b)) return convert4(a, out) ? 4 : 0;
  __m512i neg = _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_castsi512_si256(sign4(a.minus))),
                                   _mm512_castsi512_si256(sign4(b.minus)), 1);
  __m512d v = clinger8(_mm512_inserti64x4(_mm512_castsi256_si512(a.wm), b.wm, 1),
                       _mm256_inserti128_si256(_mm256_castsi128_si256(a.e10), b.e10, 1), neg);
  _mm512_storeu_pd(out, v);
  return !(a.far | b.far) || convertfar8(a, &b, out) ? 8 : 0;
}

struct level {
  static std::uint64_t whitespace64(const unsigned char* p) { return avx512::whitespace64(p); }
  static classes32 classify32(const unsigned char* q) { return classes32k(q); }
  static int tz(std::uint64_t m) { return tzcnt(m); }
  static std::uint64_t mantissa32(const unsigned char* q, int nint, int nfrac) { return mantissa32k(q, nint, nfrac); }
  static constexpr bool compress = true;
  static constexpr bool indexends = true;
  static std::uint32_t nondigits16(const unsigned char* q) { return nondigits(q); }
  static void flatten(std::uint64_t m, tokpos base, tokpos* out, int& n) { avx512::flatten(m, base, out, n); }
  static constexpr bool groups = true;
  static bool group4(const unsigned char* p, const tokpos* st, const tokpos* en, double* out) {
    return avx512::group4(p, st, en, out);
  }
  static int group8(const unsigned char* p, const tokpos* st, const tokpos* en, double* out) {
    return avx512::group8(p, st, en, out);
  }
};

#include "textio/read/block_generic.h"

}  // namespace

int readmany(instream& s, double* out, int n, int& stored) { return readblocks<level>(s, out, n, stored); }

}  // namespace textio::avx512
DF_TARGET_END

#endif
