// SPDX-License-Identifier: MIT
// A token's classes and digits with SSSE3, SSE4.1 and BMI: what the AVX2 and
// AVX-512 builds of the block reader share. Included inside their target
// regions and namespaces (textio/read/block_avx2.cpp, block_avx512.cpp),
// after the headers it needs; no include guard, one inclusion each.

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

// Byte constants, read from memory: built in place (as the compiler
// otherwise does) each costs two instructions a use, since the calls on the
// rare paths keep them from staying in registers across tokens. Not const,
// so that they are never folded into splats; constant-initialized, so no
// code of this region runs at start-up; never written.
enum { kzero, knine, kdot, klow, ke, kplus, kminus, nk };
struct bytevectors {
  alignas(16) unsigned char b[nk][16];
};
constexpr bytevectors makebytes() {
  bytevectors k{};
  const unsigned char v[nk] = {'0', 9, '.', 0x20, 'e', '+', '-'};
  for (int i = 0; i < nk; ++i)
    for (int j = 0; j < 16; ++j) k.b[i][j] = v[i];
  return k;
}
bytevectors kb = makebytes();

inline __m128i k16(int i) { return _mm_load_si128(reinterpret_cast<const __m128i*>(kb.b[i])); }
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

inline int tzcnt(std::uint64_t m) { return static_cast<int>(_tzcnt_u64(m)); }

// The classes of the 16 bytes at q, one bit a byte.
inline wclasses tokclasses(const unsigned char* q) {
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
