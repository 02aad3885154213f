// SPDX-License-Identifier: MIT
#include "textio/readnum.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "textio/scan.h"
#include "textio/todouble.h"

namespace textio {

int readnum_slow(instream& s, double& out) {
  for (;;) {
    while (s.pos < s.len && isws(s.buf[s.pos])) ++s.pos;
    if (s.pos < s.len) break;
    if (!infill(s)) return -1;
  }
  inensure(s, tokspan);
  DF_ASSERT(s.ok() && (s.pos + tokspan <= s.len || s.eof));
  token t;
  int nd = scan(s.buf + s.pos, t);
  s.pos = static_cast<std::size_t>(t.end - s.buf);
  DF_ASSERT(s.pos <= s.len);
  if (nd == 0) return s.pos == s.len ? -1 : 0;
  out = todouble(t);
  return 1;
}

namespace {

// The byte path alone.
int readbytes(instream& s, double* out, int n, int& got) {
  for (got = 0; got < n; ++got) {
    int r = readnum_slow(s, out[got]);
    if (r != 1) return r;
  }
  return 1;
}

#if DATAFAN_SSE2
// What the block builds share.

// Classes of a token's 16 bytes, one bit a byte, its first byte lowest.
struct wclasses {
  std::uint32_t dig, dot, exp, sign, minus;
};

// A chunk of blocks indexed at a time, and room for its token starts and
// ends: at most one start and one end every two bytes, and flatten()'s
// scratch slots.
constexpr int chunkblocks = 64;
std::uint32_t tokst[chunkblocks * block / 2 + 8], tokend[chunkblocks * block / 2 + 8];

// A token of the fast path starts in the chunk, and its loads (its 16
// bytes, the digit loads from its first digit and exponent) reach less
// than 32 bytes past its start: all within the token span held after it.
static_assert(32 <= tokspan, "a token's loads stay within the span");

namespace sse2 {
inline int tz(std::uint64_t m) { return std::countr_zero(m); }
inline std::uint64_t wsclassify(const unsigned char* p) {
  return bits4(vclassify(p).ws, vclassify(p + 16).ws, vclassify(p + 32).ws, vclassify(p + 48).ws);
}
inline wclasses wclassify(const unsigned char* q) {
  vclasses c = vclassify(q);
  auto m = [](__m128i x) { return static_cast<std::uint32_t>(_mm_movemask_epi8(x)); };
  return {m(c.dig), m(c.dot), m(c.exp), m(c.sign), m(c.minus)};
}
inline std::uint64_t mantissa(const unsigned char* q, int nint, int nfrac) {
  return digits16(q, nint) * pow10u[nfrac] + digits16(q + nint + 1, nfrac);
}
#include "textio/readblock.inc"
}  // namespace sse2
#endif

#if DATAFAN_X86LEVELS
// Shuffle controls for the SIMD mantissa, by integer and fraction digits:
// byte j of the result takes the digit that belongs at place j of the
// mantissa right-aligned in 16 bytes (the point skipped); places in front
// of the digits take 0x80, which makes them zero.
struct shuftable {
  unsigned char c[17][16][16];
};
constexpr shuftable makeshuf() {
  shuftable t{};
  for (int ni = 0; ni <= 16; ++ni)
    for (int nf = 0; nf < 16; ++nf)
      for (int j = 0; j < 16; ++j) {
        int k = j - (16 - ni - nf);  // index among the digits
        int src = k < ni ? k : k + 1;
        t.c[ni][nf][j] = (k < 0 || src > 15) ? 0x80 : static_cast<unsigned char>(src);
      }
  return t;
}
alignas(16) constexpr shuftable shuf = makeshuf();
#endif

}  // namespace

#if DATAFAN_X86LEVELS
namespace {
// Byte constants of the target builds, read from memory: built in place
// (as the compiler otherwise does) each costs two instructions a use, since
// the cold path's call keeps them from staying in registers across tokens.
enum { kzero, knine, kdot, klow, ke, kplus, kminus, nk };
alignas(16) unsigned char kb[nk][16];  // not const: never folded into splats
const bool kset = [] {
  const unsigned char v[nk] = {'0', 9, '.', 0x20, 'e', '+', '-'};
  for (int i = 0; i < nk; ++i) std::memset(kb[i], v[i], 16);
  return true;
}();
}  // namespace

DF_TARGET_BEGIN(DF_TARGET_AVX2)
namespace {
inline __m128i k16(int i) { return _mm_load_si128(reinterpret_cast<const __m128i*>(kb[i])); }
// The 16 digits at most as one integer: the digits gathered right-aligned
// by one shuffle (zero digits in front), then pairs, quads and eights by
// multiply-adds; every sum is at most 99999999, well within the lanes.
inline std::uint64_t mantissa16(const unsigned char* q, int nint, int nfrac) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
  __m128i ctl = _mm_load_si128(reinterpret_cast<const __m128i*>(shuf.c[nint][nfrac]));
  // Saturating: the zeroed places stay 0.
  __m128i d = _mm_subs_epu8(_mm_shuffle_epi8(v, ctl), k16(kzero));
  __m128i t1 = _mm_maddubs_epi16(d, _mm_setr_epi8(10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1));
  __m128i t2 = _mm_madd_epi16(t1, _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1));
  __m128i t3 = _mm_packus_epi32(t2, t2);
  __m128i t4 = _mm_madd_epi16(t3, _mm_setr_epi16(10000, 1, 10000, 1, 10000, 1, 10000, 1));
  std::uint64_t r = static_cast<std::uint64_t>(_mm_cvtsi128_si64(t4));
  return (r & 0xFFFFFFFF) * 100000000 + (r >> 32);
}
}  // namespace

namespace avx2 {
namespace {
inline int tz(std::uint64_t m) { return static_cast<int>(_tzcnt_u64(m)); }
inline std::uint64_t wsclassify(const unsigned char* p) {
  __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  auto ws = [](__m256i v) {
    __m256i d = _mm256_sub_epi8(v, _mm256_set1_epi8(0x09));
    __m256i ctl = _mm256_cmpeq_epi8(_mm256_min_epu8(d, _mm256_set1_epi8(4)), d);
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(ctl, _mm256_cmpeq_epi8(v, _mm256_set1_epi8(' ')))));
  };
  return ws(a) | (static_cast<std::uint64_t>(ws(b)) << 32);
}
inline wclasses wclassify(const unsigned char* q) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
  auto m = [](__m128i x) { return static_cast<std::uint32_t>(_mm_movemask_epi8(x)); };
  __m128i d = _mm_sub_epi8(v, k16(kzero));
  __m128i minus = _mm_cmpeq_epi8(v, k16(kminus));
  return {m(_mm_cmpeq_epi8(_mm_min_epu8(d, k16(knine)), d)),
          m(_mm_cmpeq_epi8(v, k16(kdot))),
          m(_mm_cmpeq_epi8(_mm_or_si128(v, k16(klow)), k16(ke))),
          m(_mm_or_si128(_mm_cmpeq_epi8(v, k16(kplus)), minus)),
          m(minus)};
}
inline std::uint64_t mantissa(const unsigned char* q, int nint, int nfrac) { return mantissa16(q, nint, nfrac); }
}  // namespace
#include "textio/readblock.inc"
}  // namespace avx2
DF_TARGET_END

#endif

// The build in use.
namespace {
simd best() {
#if DATAFAN_X86LEVELS
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2"))
    return simd::avx2;
#endif
  return DATAFAN_SSE2 ? simd::sse2 : simd::none;
}
const simd bestlevel = best();
simd level = bestlevel;
}  // namespace

simd simdbest() { return bestlevel; }
simd simdnow() { return level; }
simd simduse(simd want) {
  level = want < bestlevel ? want : bestlevel;
  return level;
}
const char* simdname(simd l) {
  switch (l) {
    case simd::none: return "none";
    case simd::sse2: return "sse2";
    case simd::avx2: return "avx2";
  }
  return "?";
}

int readmany(instream& s, double* out, int n, int& got) {
  switch (level) {
#if DATAFAN_X86LEVELS
    case simd::avx2: return avx2::readmany(s, out, n, got);
#endif
#if DATAFAN_SSE2
    case simd::sse2: return sse2::readmany(s, out, n, got);
#endif
    default: return readbytes(s, out, n, got);
  }
}

}  // namespace textio
