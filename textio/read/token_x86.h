// SPDX-License-Identifier: MIT
// A token's classes and digits with AVX2 and BMI, and the parse
// of four tokens at once written once over a byte-lane type: what the AVX2
// and AVX-512 builds of the block reader share. Included inside their
// target regions and namespaces (textio/read/block_avx2.cpp,
// block_avx512.cpp), after the headers it needs and after the level's lane
// type (tokenlanes below states what it must do: a thin wrapper of one or
// two registers, as simdjson's simd8 wraps bytes); this file includes
// none, so that nothing shared is compiled for a level's instruction set
// and taken for the baseline one. No include guard, one inclusion each.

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
inline int tzcnt(std::uint64_t m) { return static_cast<int>(_tzcnt_u64(m)); }

// The bytes of the 16 at q that are no digits, one bit a byte.
inline std::uint32_t nondigits(const unsigned char* q) {
  __m128i d = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), _mm_set1_epi8('0'));
  return ~static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d))) & 0xFFFF;
}

inline __m256i k32(int i) { return _mm256_broadcastsi128_si256(k16(i)); }
inline std::uint32_t bits32(__m256i x) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(x)); }

// The classes of the 32 bytes at q, one bit a byte.
inline classes32 classify32(const unsigned char* q) {
  __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
  __m256i d = _mm256_sub_epi8(v, k32(kzero));
  __m256i minus = _mm256_cmpeq_epi8(v, k32(kminus));
  return {bits32(_mm256_cmpeq_epi8(_mm256_min_epu8(d, k32(knine)), d)),
          bits32(_mm256_cmpeq_epi8(v, k32(kdot))),
          bits32(_mm256_cmpeq_epi8(_mm256_or_si256(v, k32(klow)), k32(ke))),
          bits32(_mm256_or_si256(_mm256_cmpeq_epi8(v, k32(kplus)), minus)),
          bits32(minus)};
}

// The value of 32 digits (0 to 9 a byte, the first the most significant),
// the first 13 of them zeros: pairs, quads and eights by multiply-adds
// (every sum at most 99999999, well within the lanes), of which the last
// three hold every digit.
inline std::uint64_t digitvalue32(__m256i d) {
  __m256i t = _mm256_maddubs_epi16(d, _mm256_set1_epi16(0x010A));  // 10, 1
  t = _mm256_madd_epi16(t, _mm256_set1_epi32(0x00010064));         // 100, 1
  t = _mm256_packus_epi32(t, t);
  t = _mm256_madd_epi16(t, _mm256_set1_epi32(0x00012710));  // 10000, 1
  // Eights 1 (digits 8-15, the first 5 of them zero), 2 and 3.
  std::uint64_t e01 = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm256_castsi256_si128(t)));
  std::uint64_t e23 = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm256_extracti128_si256(t, 1)));
  return ((e01 >> 32) * 100000000 + (e23 & 0xFFFFFFFF)) * 100000000 + (e23 >> 32);
}

// Byte i is i.
inline __m256i iota32() {
  return _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                          25, 26, 27, 28, 29, 30, 31);
}

// The at most 19 digits of "<nint>.<nfrac>" at q (no point where nfrac is
// 0), within its 32 bytes, as one integer: the digits gathered
// right-aligned in 32 bytes (the point skipped, zeros in front), by one
// shuffle of each half of the bytes and a blend, since a shuffle stays
// within its 16-byte lane; then their value.
inline std::uint64_t mantissa32(const unsigned char* q, int nint, int nfrac) {
  __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
  // Byte j takes digit j - (32 - nint - nfrac): a negative index, whose
  // top bit shuffles in 0, in front of the digits; one byte further past
  // the point.
  __m256i kd = _mm256_add_epi8(iota32(), _mm256_set1_epi8(static_cast<char>(nint + nfrac - 32)));
  __m256i src = _mm256_sub_epi8(kd, _mm256_cmpgt_epi8(kd, _mm256_set1_epi8(static_cast<char>(nint - 1))));
  __m256i lo = _mm256_permute2x128_si256(v, v, 0x00), hi = _mm256_permute2x128_si256(v, v, 0x11);
  __m256i g = _mm256_blendv_epi8(_mm256_shuffle_epi8(lo, src), _mm256_shuffle_epi8(hi, src),
                                 _mm256_cmpgt_epi8(src, _mm256_set1_epi8(15)));
  return digitvalue32(_mm256_subs_epu8(g, k32(kzero)));  // the zeroed places stay 0
}

// What the four-token parse asks of a lane type V: four tokens' 16 bytes,
// token t's in lane t (V::mask holds a truth value a byte; V::table the 32
// count bytes that spread() reads):
//   V::load(p, st)             the 16 bytes at p + st[t] into lane t
//   V::splat(c), V::splat16(x), V::splat32(x), V::splat64(x)
//                              c in every byte, x in every 16-, 32-, 64-bit
//                              field
//   V::index()                 i in byte i of every lane
//   a + b, a - b, a | b        per byte
//   subsat(a, b)               a - b per byte, unsigned, 0 at least
//   eq(a, b), leu(a, b), ge(a, b)   a == b, unsigned a <= b, signed a >= b
//   k | k, bits(k)             k's truth values as bit 16t + i of a word
//   inc(k, a)                  a + 1 where k holds
//   lookup(a, at, i)           a's byte at[j] of its lane at byte j, 0 where
//                              i's byte j is negative
//   V::counts(lo, hi), spread(c, at)   the table of bytes lo and hi (16
//                              each); its byte at + t in every byte of lane t
//   maddubs(a, b), madd16(a, b), packus32(a), mul32(a, b), shr64(a, n),
//   add64(a, b)                per lane, as SSE's instructions of those names
//   firsts64(a), lasts32(a)    each lane's value as four 64-bit values
//                              (packus32 left it twice in the lane), each
//                              lane's last 32 bits as four 32-bit ones
//   V::count16(a, b)           bit counts of a's 16-bit fields in 16-bit
//                              lanes 0-3, b's in 4-7
//   V::endbits(len)            1 << len[t] in 16-bit field t of a word
//   V::toolong(len)            whether a length len[t] (16-bit) is over 15
//   V::far(w, e)               bit t where w[t] (64-bit) is over 2^53 or
//                              |e[t]| (32-bit) over 22
// A vector's type checked without a template argument (there its
// attributes would be dropped).
inline void takes128(__m128i) {}
inline void takes256(__m256i) {}

template <class V>
concept tokenlanes = requires(const unsigned char* p, const tokpos* st, V a, typename V::mask k,
                              typename V::table c, __m128i x, __m256i y, std::uint64_t u, int n) {
  { V::load(p, st) } -> std::same_as<V>;
  { V::splat('0') } -> std::same_as<V>;
  { V::splat16(0x010A) } -> std::same_as<V>;
  { V::splat32(0x00010064) } -> std::same_as<V>;
  { V::splat64(100000000) } -> std::same_as<V>;
  { V::index() } -> std::same_as<V>;
  { a + a } -> std::same_as<V>;
  { a - a } -> std::same_as<V>;
  { a | a } -> std::same_as<V>;
  { subsat(a, a) } -> std::same_as<V>;
  { eq(a, a) } -> std::same_as<typename V::mask>;
  { leu(a, a) } -> std::same_as<typename V::mask>;
  { ge(a, a) } -> std::same_as<typename V::mask>;
  { k | k } -> std::same_as<typename V::mask>;
  { bits(k) } -> std::same_as<std::uint64_t>;
  { inc(k, a) } -> std::same_as<V>;
  { lookup(a, a, a) } -> std::same_as<V>;
  { V::counts(x, x) } -> std::same_as<typename V::table>;
  { spread(c, n) } -> std::same_as<V>;
  { maddubs(a, a) } -> std::same_as<V>;
  { madd16(a, a) } -> std::same_as<V>;
  { packus32(a) } -> std::same_as<V>;
  { mul32(a, a) } -> std::same_as<V>;
  { shr64(a, n) } -> std::same_as<V>;
  { add64(a, a) } -> std::same_as<V>;
  takes256(firsts64(a));
  takes128(lasts32(a));
  takes128(V::count16(u, u));
  { V::endbits(x) } -> std::same_as<std::uint64_t>;
  { V::toolong(x) } -> std::same_as<bool>;
  { V::far(y, x) } -> std::same_as<unsigned>;
};

// Four tokens' class bitmaps, four 16-bit fields each (token t's byte i at
// bit 16t + i), and the bit just past each token in its field (a length is
// at most 15, so it lies in the token's own field).
struct fields4 {
  std::uint64_t dig, dot, exp, sign, minus, end;
};

// Their parts, in 16-bit lanes 0-3 (one a token): integer and fraction
// digits, where the digits and the exponent digits begin, the exponent's
// digit count, and the signs (minus: exponent negative in lanes 0-3, number
// negative in 4-7).
struct shape4 {
  __m128i nint, nfrac, nd, i0, i5, nexp, minus;
};

// classtokens()'s shape check and positions for four tokens at once. A
// field's lowest set bit is x & ~(x - 1) per field, with no borrow between
// fields as every field is nonzero where it is taken; per-token counts come
// from bit counts of 16-bit lanes. False unless all four are tokens that
// classtokens() takes.
template <tokenlanes V>
inline bool shapes4(const fields4& f, __m128i len16, shape4& r) {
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

  __m128i runends = V::count16(mend - ones, low - ones);  // i3, i1: where the digits end, and the integer digits
  __m128i dotletter = V::count16(dbit, ebit);              // a point?, an exponent letter?
  __m128i signs = V::count16(esbit, sgbit);                // an exponent sign?, a sign?
  r.minus = V::count16(esbit & f.minus, sgbit & f.minus);  // the exponent negative?, the number?
  auto hi = [](__m128i v) { return _mm_srli_si128(v, 8); };
  __m128i i3 = runends, i1 = hi(runends);
  r.i0 = hi(signs);
  r.nint = _mm_sub_epi16(i1, r.i0);
  r.nfrac = _mm_sub_epi16(_mm_sub_epi16(i3, i1), dotletter);
  r.i5 = _mm_add_epi16(_mm_add_epi16(i3, hi(dotletter)), signs);
  r.nexp = _mm_sub_epi16(len16, r.i5);
  r.nd = _mm_add_epi16(r.nint, r.nfrac);
  return !(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(r.nd, _mm_setzero_si128()),
                                          _mm_cmpgt_epi16(r.nexp, _mm_set1_epi16(4)))) & 0xFF);
}

// Four tokens' parts for Clinger's conversion: mantissas (wm), decimal
// exponents (e10), signs (minus's upper 64 bits, a 16-bit field each), and
// the tokens beyond his case (bit j of far for token j).
struct parts4 {
  __m256i wm;
  __m128i e10, minus;
  unsigned far;
};

// Four tokens at once, token t in lane t of a V: the same shape check,
// parts and digits as classtokens() (see there), the shape and positions by
// shapes4(). Returns false unless all four are tokens of at most 15 bytes
// that classtokens() takes; the caller then reads them another way. Left
// to the compiler to inline: forced into both halves of a group of eight,
// it made the AVX-512 build slower.
template <tokenlanes V>
inline bool parse4(const unsigned char* p, const tokpos* st, const tokpos* en, parts4& r) {
  const __m128i len16 = _mm_sub_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(en)),
                                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(st)));
  if (V::toolong(len16)) return false;
  const V w = V::load(p, st);
  const typename V::mask minus = eq(w, V::splat('-'));
  const fields4 f{bits(leu(w - V::splat('0'), V::splat(9))),
                  bits(eq(w, V::splat('.'))),
                  bits(eq(w | V::splat(0x20), V::splat('e'))),
                  bits(eq(w, V::splat('+')) | minus),
                  bits(minus),
                  V::endbits(len16)};
  shape4 sh;
  if (!shapes4<V>(f, len16, sh)) return false;

  // Each token's counts spread over its lane's bytes: nd, nint, i0 and i5
  // of the four tokens at bytes 0, 4, 8 and 12 of the table, nexp at 16.
  const typename V::table counts =
      V::counts(_mm_packus_epi16(_mm_unpacklo_epi64(sh.nd, sh.nint), _mm_unpacklo_epi64(sh.i0, sh.i5)),
                _mm_packus_epi16(sh.nexp, _mm_setzero_si128()));
  const V index = V::index(), sixteen = V::splat(16);

  // Mantissa digits right-aligned (the point skipped), then as in
  // mantissa32(): pairs, quads, eights, and eight-by-eight in 64 bits.
  V kd = index + spread(counts, 0) - sixteen;  // digit index, < 0 in front
  V src = inc(ge(kd, spread(counts, 4)), spread(counts, 8) + kd);  // past the point
  V d = subsat(lookup(w, src, kd), V::splat('0'));
  V t = maddubs(d, V::splat16(0x010A));          // bytes 10, 1
  t = madd16(t, V::splat32(0x00010064));         // 100, 1
  t = packus32(t);
  t = madd16(t, V::splat32(0x00012710));         // 10000, 1
  t = add64(mul32(t, V::splat64(100000000)), shr64(t, 32));
  const __m256i wm = firsts64(t);

  // Exponent digits right-aligned, as a four-digit value in each lane's
  // last 32 bits.
  V ke = index + spread(counts, 16) - sixteen;
  V e = subsat(lookup(w, spread(counts, 12) + ke, ke), V::splat('0'));
  e = madd16(maddubs(e, V::splat16(0x010A)), V::splat32(0x00010064));
  const __m128i xv = lasts32(e);

  // The decimal exponent, as in classtokens(), and the tokens beyond
  // Clinger's case.
  __m128i eneg = _mm_cvtepu16_epi32(sh.minus);
  __m128i e10 = _mm_sub_epi32(_mm_add_epi32(_mm_xor_si128(xv, _mm_sub_epi32(_mm_setzero_si128(), eneg)), eneg),
                              _mm_cvtepu16_epi32(sh.nfrac));
  r = {wm, e10, sh.minus, V::far(wm, e10)};
  return true;
}
