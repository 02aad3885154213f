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
inline std::uint64_t mantissashuffle(const unsigned char* q, int nint, int nfrac) {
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

// Four tokens' class bitmaps, four 16-bit fields each (token t's byte i at
// bit 16t + i), and the bit just past each token in its field (a length is
// at most 15, so it lies in the token's own field).
struct fields4 {
  std::uint64_t dig, dot, exp, sign, minus, end;
};

// Their parts, in 16-bit lanes 0-3 (one a token): integer and fraction
// digits, where the digits and the exponent digits begin, the exponent's
// digit count, and the signs (cn: exponent negative in lanes 0-3, number
// negative in 4-7).
struct shape4 {
  __m128i nint, nfrac, nd, i0, i5, nexp, cn;
};

// fasttoken()'s shape check and positions for four tokens at once. A
// field's lowest set bit is x & ~(x - 1) per field, with no borrow between
// fields as every field is nonzero where it is taken; per-token counts come
// from bit counts of 16-bit lanes, count(a, b) giving a's fields in lanes
// 0-3 and b's in 4-7. False unless all four are tokens that fasttoken()
// takes.
template <class Count>
inline bool shapes4(const fields4& f, __m128i len16, Count count, shape4& r) {
  constexpr std::uint64_t ones = 0x0001000100010001ULL;
  std::uint64_t tok = f.end - ones;
  std::uint64_t sgbit = f.sign & ones;
  std::uint64_t y = (f.exp & tok) | f.end;
  std::uint64_t mend = y & ~(y - ones);
  std::uint64_t x = (f.dot & tok) | mend;
  std::uint64_t low = x & ~(x - ones);  // the first point, else mend
  std::uint64_t dbit = low & ~mend;
  std::uint64_t ebit = mend & f.exp;
  std::uint64_t esbit = (ebit << 1) & f.sign;  // an ebit is below its field's top bit
  if ((tok & ~f.dig) != (sgbit | dbit | ebit | esbit)) return false;

  __m128i c31 = count(mend - ones, low - ones);          // i3, i1
  __m128i cde = count(dbit, ebit);                       // point?, letter?
  __m128i cs = count(esbit, sgbit);                      // exponent sign?, sign?
  r.cn = count(esbit & f.minus, sgbit & f.minus);        // exponent negative?, negative?
  auto hi = [](__m128i v) { return _mm_srli_si128(v, 8); };
  __m128i i3 = c31, i1 = hi(c31);
  r.i0 = hi(cs);
  r.nint = _mm_sub_epi16(i1, r.i0);
  r.nfrac = _mm_sub_epi16(_mm_sub_epi16(i3, i1), cde);
  r.i5 = _mm_add_epi16(_mm_add_epi16(i3, hi(cde)), cs);
  r.nexp = _mm_sub_epi16(len16, r.i5);
  r.nd = _mm_add_epi16(r.nint, r.nfrac);
  return !(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(r.nd, _mm_setzero_si128()),
                                          _mm_cmpgt_epi16(r.nexp, _mm_set1_epi16(4)))) & 0xFF);
}
