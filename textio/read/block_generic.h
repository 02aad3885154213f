// SPDX-License-Identifier: MIT
// The block reader's algorithm, written once for every level. Each level's
// source (textio/read/block_*.cpp) includes it inside its own namespace and
// target region, after every header it needs (this file includes none, so
// that no shared inline function is compiled for a level's instruction set
// and taken for the baseline one), and instantiates readblocks<L> with its
// level's traits L, which blocklevel below states.
// No include guard: one inclusion per level.

// What a level's traits L give the reader:
//   whitespace64(p)   the white space of the 64 bytes at p, one bit a byte
//   tz(m)             trailing zero bits of m, 64 for 0
//   nondigits16(q)    the bytes of the 16 at q that are no digits:
//                     wordtokens() and longtoken() read with it
//   compress          whether flatten(m, base, out, n) writes a block's
//                     offsets by one compress; else count(m), m's set bits
//   indexends         whether the token ends are indexed with the starts;
//                     then classtokens() reads tokens from classify32(q), the
//                     classes of the 32 bytes at q, and mantissa32(q, nint,
//                     nfrac), the at most 19 digits of "<nint>.<nfrac>" at
//                     q as one integer (within 32 bytes; no point where
//                     nfrac is 0), and groups are group8() (8, the first
//                     4, or 0 read)
//                     and group4() (whether it read four); else wordtokens()
//                     reads common tokens four side by side and finds their
//                     ends (where a class costs a step each)
//   groups            whether common tokens are read eight or four at a time
template <class L>
concept blocklevel =
    requires(const unsigned char* p, std::uint64_t m) {
      { L::whitespace64(p) } -> std::same_as<std::uint64_t>;
      { L::tz(m) } -> std::same_as<int>;
      { L::nondigits16(p) } -> std::same_as<std::uint32_t>;
      typename std::bool_constant<L::compress>;
      typename std::bool_constant<L::indexends>;
      typename std::bool_constant<L::groups>;
    } &&
    (L::compress ? requires(std::uint64_t m, tokpos base, tokpos* out, int& n) { L::flatten(m, base, out, n); }
                 : requires(std::uint64_t m) {
                     { L::count(m) } -> std::same_as<int>;
                   }) &&
    (!L::indexends ||
     requires(const unsigned char* p, const tokpos* st, const tokpos* en, double* out, int nint, int nfrac) {
       { L::classify32(p) } -> std::same_as<classes32>;
       { L::mantissa32(p, nint, nfrac) } -> std::same_as<std::uint64_t>;
       { L::group4(p, st, en, out) } -> std::same_as<bool>;
       { L::group8(p, st, en, out) } -> std::same_as<int>;
     });

// A token of more than 19 digits (at most 31: it has 32 bytes at most),
// or with a run of more than 16, its integer digits at most 19: the first
// 19 digits d (the integer digits and the first fraction digits; all of
// them where there are fewer) and the rest. Where the rest are all zeros
// (or none) the value is d * 10^q exactly; else it lies strictly between
// d * 10^q and (d + 1) * 10^q, and where these two round to one double
// (rounding to nearest never decreases), that double is the token's
// value. False where they do not, or the method cannot decide: the slow
// path then reads every digit.
//
// manyrest() takes d as the caller read it, kept of its digits from the
// fraction (nfrac digits at frac), and e, the token's power of ten for all
// of its digits. Out of line: rare in most data, and long.
[[gnu::noinline]] inline bool manyrest(std::uint64_t d, int kept, const unsigned char* frac, int nfrac, std::int32_t e,
                                       std::uint64_t neg, double& v) {
  std::int32_t q = e + (nfrac - kept);
  // The rest: at most 12 digits, after the kept ones. A byte of them that
  // is no '0' leaves a nonzero bit.
  int nrest = nfrac - kept;
  const unsigned char* rest = frac + kept;
  std::uint64_t lo, hi;
  std::memcpy(&lo, rest, 8);
  std::memcpy(&hi, rest + 8, 8);
  lo ^= 0x3030303030303030ULL;
  hi ^= 0x3030303030303030ULL;
  int nlo = nrest < 8 ? nrest : 8;
  int nhi = nrest - nlo;
  // Only the rest's bytes: the first nlo of lo and nhi of hi (shifts in
  // two steps, as digits8's, so that none shifts by 64).
  lo <<= 4 * (8 - nlo);
  lo <<= 4 * (8 - nlo);
  hi <<= 4 * (8 - nhi);
  hi <<= 4 * (8 - nhi);
  double below;
  if (!eiselemire(d, q, neg, below)) return false;
  if ((lo | hi) == 0) {
    v = below;
    return true;
  }
  double above;
  if (!eiselemire(d + 1, q, neg, above)) return false;
  if (std::bit_cast<std::uint64_t>(below) != std::bit_cast<std::uint64_t>(above)) return false;
  v = below;
  return true;
}

// The same from the token's digits: nint at digits, nfrac at frac.
inline bool manydigits(const unsigned char* digits, int nint, const unsigned char* frac, int nfrac, std::int32_t e,
                       std::uint64_t neg, double& v) {
  if (nint > 19) return false;
  int kept = std::min(19 - nint, nfrac);  // fraction digits in d
  std::uint64_t d = digits19(digits, nint) * pow10u[kept] + digits19(frac, kept);
  return manyrest(d, kept, frac, nfrac, e, neg, v);
}

// Clinger's way for a group of n tokens (w, e, a = |e| or 0 where the
// token is far, sign) into out, given far, its tokens beyond his case, and
// many, those of many digits: returns the tokens that convertfar() is to
// put right. farrun counts the groups in a row whose every token was far,
// up to 4. After four such groups (a %.16e column, say) his way is work
// thrown away: it is skipped, and every token but those of many digits
// goes to Eisel and Lemire's method, which gives the same doubles. The run
// decides rather than the group's own tokens, so that in a column that
// mixes both (where a group is now and then all far, at random) the branch
// stays predicted.
template <int n>
[[gnu::always_inline]] inline unsigned convertnear(unsigned far, unsigned many, const std::uint64_t* w,
                                                   const std::int32_t* e, const std::uint32_t* a,
                                                   const std::uint64_t* sign, double* out, int& farrun) {
  bool skip = farrun >= 4;
  farrun = far == (1u << n) - 1 ? (farrun < 4 ? farrun + 1 : 4) : 0;
  if (skip) return ((1u << n) - 1) & ~many;
#pragma GCC unroll 8
  for (int j = 0; j < n; ++j) out[j] = clinger(w[j], e[j], a[j], sign[j]);
  return far;
}

// Common tokens of up to 32 bytes, n of them side by side (token j from
// p + st[j] to its first white space at p + en[j]): their values into
// out, or false when one needs more than this path does (the byte scanner
// then decides).
//
// Each token is taken to end at that white space, and its shape is
// checked in one compare instead of step by step: within it, the bytes
// that are no digits must be exactly the ones the grammar allows where
// they stand, which the class bitmaps of its 32 bytes give at once: a sign
// at the start, the first point if it comes before the first exponent
// letter, that letter, and a sign right after it. When they are, scan()
// reads the same token to the same end, since every other byte is a
// digit; when not (other bytes, a second point, a stop byte that is no
// white space), the byte scanner decides.
//
// Each step is taken for all n tokens before the next, so that the
// processor overlaps their chains (see wordtokens()); a token of more than
// 19 digits is put right after the group by manyrest(), from its first 19
// as the group read them, and those beyond Clinger's case by convertfar().
// One token is the case n = 1.
template <int n, class L>
[[gnu::always_inline]] inline bool classtokens(const unsigned char* p, const tokpos* st, const tokpos* en,
                                               double* out, int& farrun) {
  const unsigned char* q[n];
  classes32 c[n];
  int len[n];
  bool ok = true;
#pragma GCC unroll 8
  for (int j = 0; j < n; ++j) {
    q[j] = p + st[j];
    len[j] = en[j] - st[j];
    // A longer token would fail the shape check (its bytes past 32 have
    // no classes); this keeps the shifts below in range.
    ok &= len[j] <= 32;
    c[j] = L::classify32(q[j]);
  }
  if (!ok) return false;
  int i0[n], i1[n], i3[n], i5[n], nint[n], nfrac[n];
  std::uint64_t eneg[n], sign[n];
#pragma GCC unroll 8
  for (int j = 0; j < n; ++j) {
    std::uint64_t end = std::uint64_t{1} << len[j];
    std::uint64_t tok = end - 1;
    std::uint64_t sgbit = c[j].sign & 1;
    std::uint64_t mend = (c[j].exp & tok) | end;
    mend &= -mend;
    std::uint64_t dbit = c[j].dot & tok;
    dbit &= -dbit;
    dbit &= mend - 1;
    std::uint64_t ebit = mend & c[j].exp;
    std::uint64_t esbit = (ebit << 1) & c[j].sign;
    ok &= (tok & ~std::uint64_t{c[j].dig}) == (sgbit | dbit | ebit | esbit);
    i0[j] = static_cast<int>(sgbit);
    i3[j] = L::tz(mend);
    i1[j] = L::tz(dbit | mend);
    nint[j] = i1[j] - i0[j];
    nfrac[j] = i3[j] - i1[j] - (dbit != 0);
    i5[j] = i3[j] + (ebit != 0) + (esbit != 0);
    eneg[j] = (esbit & c[j].minus) != 0;
    sign[j] = sgbit & c[j].minus;
    ok &= (nint[j] + nfrac[j] != 0) & (len[j] - i5[j] <= 4);
  }
  if (!ok) return false;
  std::uint64_t w[n];
  std::int32_t e[n];
  int kept[n];
  unsigned many = 0, far = 0;
#pragma GCC unroll 8
  for (int j = 0; j < n; ++j) {
    std::int32_t x = static_cast<std::int32_t>(digits4(q[j] + i5[j], len[j] - i5[j]));
    std::int32_t m = -static_cast<std::int32_t>(eneg[j]);
    e[j] = ((x ^ m) - m) - nfrac[j];
    // A token of many digits takes its first 19 here, and manyrest() the
    // rest (one of more integer digits fails below).
    bool more = nint[j] + nfrac[j] > 19;
    many |= static_cast<unsigned>(more) << j;
    int ni = std::min(nint[j], 19);
    kept[j] = std::min(nfrac[j], 19 - ni);
    w[j] = L::mantissa32(q[j] + i0[j], ni, kept[j]);
  }
  std::uint32_t a[n];
#pragma GCC unroll 8
  for (int j = 0; j < n; ++j) {
    a[j] = static_cast<std::uint32_t>(e[j] < 0 ? -e[j] : e[j]);
    bool beyond = (a[j] > 22) | (w[j] > (std::uint64_t{1} << 53));
    far |= static_cast<unsigned>(beyond & !((many >> j) & 1)) << j;
    a[j] &= static_cast<std::uint32_t>(beyond) - 1;
  }
  far = convertnear<n>(far, many, w, e, a, sign, out, farrun);
  for (; many; many &= many - 1) {
    int j = std::countr_zero(many);
    if (nint[j] > 19 || !manyrest(w[j], kept[j], q[j] + i1[j] + 1, nfrac[j], e[j], sign[j], out[j])) return false;
  }
  return !far || convertfar(far, w, e, sign, out);
}

// White space, a byte at a time: one load.
constexpr std::array<bool, 256> wsbyte = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = isws(static_cast<unsigned char>(c));
  return t;
}();

// The digits of n tokens, "<ni>.<nf>" after the sign, as integers into w:
// each run in one conversion of up to 8 digits, or two of up to 16 where
// the group has a longer one.
template <int n, bool longint, bool longfrac>
[[gnu::always_inline]] inline void mantissas(const unsigned char* const* q, const std::uint32_t* sg, const int* i1,
                                             const int* ni, const int* nf, std::uint64_t* w) {
#pragma GCC unroll 8
  for (int j = 0; j < n; ++j) {
    const unsigned char* ip = q[j] + sg[j];
    const unsigned char* fp = q[j] + i1[j] + 1;
    std::uint64_t iv = longint ? digits16(ip, ni[j]) : digits8(ip, ni[j]);
    std::uint64_t fv = longfrac ? digits16(fp, nf[j]) : digits8(fp, nf[j]);
    w[j] = iv * pow10u[nf[j]] + fv;
  }
}

// Common tokens, n of them side by side, each within span bytes (16 or
// 32): their values into out and their ends into en, or false when one
// needs more than this path does (the byte scanner then decides). Token j
// starts at p + st[j].
//
// One class bitmap a token, the bytes of the span from its start that are
// no digits (L::nondigits16, once or twice); its few other bytes are
// looked at where they stand, one load each: the sign at the start; at the
// first non-digit after it, the point; at the next one (or there if no
// point), the exponent letter; after that, its sign. The exponent's digits
// end at the next non-digit, which must be white space: then the byte
// scanner reads the same token to the same end, since every byte before it
// is a digit or one of those, each where the grammar allows it. (A letter
// with no digits after it ends the token as the scanner ends it: the
// exponent is 0.)
//
// Each step is taken for all n tokens before the next step, so that the
// processor overlaps their chains of loads and multiplies: one token's
// chain is most of its time. The runs before and after the point are
// taken as at most 16 and 8 digits within 16 bytes, and as at most 16 each
// and 19 in all within 32, in one conversion of up to 8 digits each or,
// where a run of the group is longer, two (mantissas() above); a token
// with more goes on its own (longtoken() below), except that within 32
// bytes one of more than 19 digits, or with a longer run, is put right
// after the group by manydigits(), as the far ones are. Where the span is
// 32, narrow tells whether every token would have fitted 16.
template <int n, int span, class L>
[[gnu::always_inline]] inline bool wordtokens(const unsigned char* p, const tokpos* st, tokpos* en, double* out,
                                              bool& narrow, int& farrun) {
  static_assert(span == 16 || span == 32);
  const unsigned char* q[n];
  std::uint64_t nd[n], rest[n], after[n];
  std::uint32_t sg[n], neg[n], dot[n], ex[n], eneg[n];
  int i1[n], i3[n], i5[n], iend[n];
  bool ok = true;
  // The steps as separate loops: the compiler keeps their order, so the
  // tokens' instructions come interleaved, step by step.
#pragma GCC unroll 8
  for (int j = 0; j < n; ++j) {
    q[j] = p + st[j];
    // The stop bit at the span's end: a longer token stops there, at a
    // byte that is no white space.
    nd[j] = std::uint64_t{L::nondigits16(q[j])} | std::uint64_t{1} << span;
    if constexpr (span == 32) nd[j] |= std::uint64_t{L::nondigits16(q[j] + 16)} << 16;
  }
#pragma GCC unroll 8
  for (int j = 0; j < n; ++j) {
    unsigned c0 = q[j][0];
    sg[j] = (c0 == '+') | (c0 == '-');
    neg[j] = c0 == '-';
    rest[j] = nd[j] & ~std::uint64_t{sg[j]};  // a sign is bit 0
    i1[j] = std::countr_zero(rest[j]);         // the first non-digit after the sign
  }
#pragma GCC unroll 8
  for (int j = 0; j < n; ++j) {
    dot[j] = q[j][i1[j]] == '.';
    after[j] = rest[j] & (rest[j] - dot[j]);  // without the point's bit, the lowest
    i3[j] = std::countr_zero(after[j]);       // where the digits and point end
  }
  bool anyex = false;
#pragma GCC unroll 8
  for (int j = 0; j < n; ++j) {
    ex[j] = (q[j][i3[j]] | 0x20) == 'e';
    anyex |= ex[j];
  }
  // The exponents' steps only where the group has one (a branch a group,
  // which a column's steady shape keeps predicted); else every token ends
  // where its digits do.
  if (anyex) {
#pragma GCC unroll 8
    for (int j = 0; j < n; ++j) {
      unsigned c4 = q[j][i3[j] + 1];
      std::uint32_t es = ex[j] & ((c4 == '+') | (c4 == '-'));
      eneg[j] = es & (c4 == '-');
      std::uint64_t nolet = after[j] & (after[j] - ex[j]);  // without the letter's bit
      iend[j] = std::countr_zero(nolet & (nolet - es));      // and the sign's: where the token ends
      i5[j] = i3[j] + static_cast<int>(ex[j] + es);
    }
  } else {
#pragma GCC unroll 8
    for (int j = 0; j < n; ++j) {
      eneg[j] = 0;
      iend[j] = i5[j] = i3[j];
    }
  }
  int nint[n], nfrac[n];
  unsigned many = 0;  // tokens of more than 19 digits
#pragma GCC unroll 8
  for (int j = 0; j < n; ++j) {
    nint[j] = i1[j] - static_cast<int>(sg[j]);
    nfrac[j] = i3[j] - i1[j] - static_cast<int>(dot[j]);
    // The stop bit taken as a point, letter or sign leaves no bit at all
    // (the index past it is 64): the token runs on past its span, which
    // this path does not read.
    ok &= (iend[j] <= span) & wsbyte[q[j][iend[j]]] & (nint[j] + nfrac[j] != 0) & (iend[j] - i5[j] <= 4);
    bool short8 = nfrac[j] <= 8;  // and at most 16 bytes
    if constexpr (span == 16) {
      ok &= short8;
    } else {
      // Runs of more than 16 digits, or more than 19 digits in all, go to
      // manydigits(); it takes integer runs of up to 19.
      bool more = (nint[j] + nfrac[j] > 19) | (nint[j] > 16) | (nfrac[j] > 16);
      ok &= nint[j] <= 19;
      many |= static_cast<unsigned>(more) << j;
      narrow &= short8 & (iend[j] <= 16);
    }
  }
  if (!ok) return false;
  // With at most 19 digits and 4 exponent digits both integers are exact.
  // Tokens beyond Clinger's case (far) take his way with a power in range,
  // then are put right.
  std::uint64_t w[n], sign[n];
  std::int32_t e[n];
  std::uint32_t a[n];
  unsigned far = 0;
  if (anyex) {
#pragma GCC unroll 8
    for (int j = 0; j < n; ++j) {
      std::int32_t x = static_cast<std::int32_t>(digits4(q[j] + i5[j], iend[j] - i5[j]));
      std::int32_t m = -static_cast<std::int32_t>(eneg[j]);
      e[j] = ((x ^ m) - m) - nfrac[j];
    }
  } else {
#pragma GCC unroll 8
    for (int j = 0; j < n; ++j) e[j] = -nfrac[j];
  }
#pragma GCC unroll 8
  for (int j = 0; j < n; ++j) a[j] = static_cast<std::uint32_t>(e[j] < 0 ? -e[j] : e[j]);
  // Runs of more than 8 digits take a second conversion: only where the
  // group has one (a branch a group, which a column's steady widths keep
  // predicted).
  if constexpr (span == 16) {
    bool longint = false;
#pragma GCC unroll 8
    for (int j = 0; j < n; ++j) longint |= nint[j] > 8;
    if (longint)
      mantissas<n, true, false>(q, sg, i1, nint, nfrac, w);
    else
      mantissas<n, false, false>(q, sg, i1, nint, nfrac, w);
  } else {
    // A token of many digits takes none here (manydigits() reads them).
    int ni[n], nf[n];
    bool longint = false, longfrac = false;
#pragma GCC unroll 8
    for (int j = 0; j < n; ++j) {
      // Masks, not selects: the compiler makes a select a branch, which
      // a column of mixed lengths mispredicts.
      int keep = static_cast<int>((many >> j) & 1) - 1;
      ni[j] = nint[j] & keep;
      nf[j] = nfrac[j] & keep;
      longint |= ni[j] > 8;
      longfrac |= nf[j] > 8;
    }
    if (longint) {
      if (longfrac)
        mantissas<n, true, true>(q, sg, i1, ni, nf, w);
      else
        mantissas<n, true, false>(q, sg, i1, ni, nf, w);
    } else {
      if (longfrac)
        mantissas<n, false, true>(q, sg, i1, ni, nf, w);
      else
        mantissas<n, false, false>(q, sg, i1, ni, nf, w);
    }
  }
#pragma GCC unroll 8
  for (int j = 0; j < n; ++j) {
    bool beyond = (a[j] > 22) | (w[j] > (std::uint64_t{1} << 53));
    far |= static_cast<unsigned>(beyond & !((many >> j) & 1)) << j;
    a[j] &= static_cast<std::uint32_t>(beyond) - 1;
    sign[j] = neg[j];
  }
#pragma GCC unroll 8
  for (int j = 0; j < n; ++j) en[j] = static_cast<tokpos>(st[j] + iend[j]);
  far = convertnear<n>(far, many, w, e, a, sign, out, farrun);
  for (; many; many &= many - 1) {
    int j = std::countr_zero(many);
    if (!manydigits(q[j] + sg[j], nint[j], q[j] + i1[j] + 1, nfrac[j], e[j], sign[j], out[j])) return false;
  }
  return !far || convertfar(far, w, e, sign, out);
}

// One token of up to 32 bytes, where the ends are not indexed: every
// token that a group does not take. Read as
// wordtokens() reads one, from the non-digits of its 32 bytes with the
// stop bit at 32: its value into v and its length into len, or false when
// it needs more than this path does (more than 4 exponent digits, a stop
// byte that is no white space, digits that manydigits() cannot decide);
// the byte scanner then decides. Out of line: its code is long, and groups
// are the common way.
template <class L>
[[gnu::noinline]] bool longtoken(const unsigned char* q, int& len, double& v) {
  std::uint64_t nd = L::nondigits16(q) | std::uint64_t{L::nondigits16(q + 16)} << 16 | std::uint64_t{1} << 32;
  unsigned c0 = q[0];
  std::uint64_t sg = (c0 == '+') | (c0 == '-');
  std::uint64_t rest = nd & ~sg;
  int i1 = std::countr_zero(rest);
  std::uint64_t dot = q[i1] == '.';
  std::uint64_t after = rest & (rest - dot);
  int i3 = std::countr_zero(after);  // 64 where the stop bit was the point
  std::uint64_t ex = (q[i3] | 0x20) == 'e';
  unsigned c4 = q[i3 + 1];
  std::uint64_t es = ex & ((c4 == '+') | (c4 == '-'));
  std::uint64_t nolet = after & (after - ex);
  int iend = std::countr_zero(nolet & (nolet - es));
  int i5 = i3 + static_cast<int>(ex + es);
  int nint = i1 - static_cast<int>(sg);
  int nfrac = i3 - i1 - static_cast<int>(dot);
  // The stop bit taken as a point, letter or sign leaves no bit: past 32.
  if (iend > 32 || !wsbyte[q[iend]] || nint + nfrac == 0 || iend - i5 > 4) return false;
  std::int32_t x = static_cast<std::int32_t>(digits4(q + i5, iend - i5));
  // The exponent's sign on the bits: it is data, a branch would miss half
  // the time.
  std::int32_t m = -static_cast<std::int32_t>(es & (c4 == '-'));
  std::int32_t e = ((x ^ m) - m) - nfrac;
  std::uint64_t neg = c0 == '-';
  len = iend;
  if (nint + nfrac > 19) return manydigits(q + sg, nint, q + i1 + 1, nfrac, e, neg, v);
  std::uint64_t w = digits19(q + sg, nint) * pow10u[nfrac] + digits19(q + i1 + 1, nfrac);
  std::uint32_t a = static_cast<std::uint32_t>(e < 0 ? -e : e);
  if (w > (std::uint64_t{1} << 53) || a > 22) return eiselemire(w, e, neg, v);
  v = clinger(w, e, a, neg);
  return true;
}

// Four tokens by wordtokens(), out of line: the group's code is long, and
// its call is taken once for four tokens.
template <int span, class L>
bool wordgroup4(const unsigned char* p, const tokpos* st, tokpos* en, double* out, bool& narrow, int& farrun) {
  return wordtokens<4, span, L>(p, st, en, out, narrow, farrun);
}

// Four tokens by wordtokens() of either span, the one that read the last
// group first (wide: 32), so that a stretch of long tokens is not first
// tried in vain at 16 bytes each time; and back to 16 once a group's
// tokens all fit it, since that span converts fewer digits. 4 or 0.
template <class L>
[[gnu::always_inline]] inline int wordgroup(const unsigned char* p, const tokpos* st, tokpos* en, double* out,
                                            bool& wide, int& farrun) {
  bool narrow = true;
  if (!wide && wordgroup4<16, L>(p, st, en, out, narrow, farrun)) return 4;
  if (!wordgroup4<32, L>(p, st, en, out, narrow, farrun)) return 0;
  wide = !narrow;
  return 4;
}

// Four tokens by classtokens(), out of line: the group's code is long,
// and its call is taken once for four tokens.
template <class L>
[[gnu::noinline]] bool classgroup4(const unsigned char* p, const tokpos* st, const tokpos* en, double* out,
                                   int& farrun) {
  return classtokens<4, L>(p, st, en, out, farrun);
}

// Eight tokens, or the first four, or none, as groups read them: by the
// level's groups where the ends are indexed (a token they do not take,
// one of more than 15 bytes say, is read by classtokens()); else
// by wordtokens().
template <class L>
[[gnu::always_inline]] inline int readgroup(const unsigned char* p, const tokpos* st, tokpos* en, double* out,
                                            bool eight, bool& wide, int& farrun) {
  if constexpr (L::indexends) {
    int g = eight ? L::group8(p, st, en, out) : L::group4(p, st, en, out) ? 4 : 0;
    return g > 0 ? g : classgroup4<L>(p, st, en, out, farrun) ? 4 : 0;
  } else {
    if (wordgroup<L>(p, st, en, out, wide, farrun) == 0) return 0;
    return eight && wordgroup<L>(p, st + 4, en + 4, out + 4, wide, farrun) ? 8 : 4;
  }
}

// Writes the positions of m's set bits, plus base, at out[n] on and adds
// their count to n. Eight are written whatever the count (the slots past
// it are scratch), so the common block takes no branch per bit.
template <class L>
[[gnu::always_inline]] inline void flatten(std::uint64_t m, tokpos base, tokpos* out, int& n) {
  if constexpr (L::compress) {
    L::flatten(m, base, out, n);
  } else {
    int cnt = L::count(m);
    tokpos* o = out + n;
    for (int j = 0; j < 8; ++j) {
      o[j] = static_cast<tokpos>(base + L::tz(m));
      m &= m - 1;
    }
    for (int j = 8; j < cnt; ++j) {
      o[j] = static_cast<tokpos>(base + L::tz(m));
      m &= m - 1;
    }
    n += cnt;
  }
}

template <blocklevel L>
int readblocks(instream& s, double* out, int n, int& stored) {
  tokenindex idx;  // uninitialized: each chunk writes what it reads
  tokpos* tokst = idx.st;
  tokpos* tokend = idx.en;
  int k = 0;  // numbers stored; a local, so it stays in a register
  [[maybe_unused]] int farrun = 0;  // groups in a row all far: convertnear()
  while (k < n) {
    // A chunk of whole blocks from pos, each token that starts in it with
    // a token span held after its start; about four tokens a block, so a
    // batch of n takes no more blocks than it needs.
    std::size_t held = s.len - s.pos;
    std::size_t nb = held < tokspan ? 0 : (held - tokspan) / block;
    nb = std::min({nb, std::size_t{chunkblocks}, static_cast<std::size_t>(n - k) / 4 + 1});
    if (nb > 0) {
      std::size_t base = s.pos;
      const unsigned char* p = s.buf + base;
      // Where the tokens start and end: a byte that is no white space after
      // one that is, and white space after a byte that is not. The byte
      // before pos counts as white space: pos follows a stop byte, where a
      // token may begin, and no token runs into the chunk.
      int nst = 0, nen = 0;  // nen: ends indexed
      std::uint64_t prev = 1;
      for (std::size_t b = 0; b < nb; ++b) {
        std::uint64_t ws = L::whitespace64(p + b * block);
        std::uint64_t after = (ws << 1) | prev;  // the byte before is white space
        prev = ws >> 63;
        tokpos at = static_cast<tokpos>(b * block);
        flatten<L>(~ws & after, at, tokst, nst);
        if constexpr (L::indexends) flatten<L>(ws & ~after, at, tokend, nen);
      }
      // Token i is tokst[i] to tokend[i]. Where the ends are indexed, a
      // start with no end runs past the chunk and waits for the next one;
      // else every token that starts in the chunk is read (its span is
      // held), and its end is written as it is found. Eight (or four) tokens
      // a step where the build can and they are common ones; else one at a
      // time, the four that failed included. Each group that fails in a row
      // doubles the stretch read one at a time after it (4 to 64 tokens):
      // where every token is a long one, a group is seldom tried in vain.
      const int ntok = L::indexends ? nen : nst;
      constexpr std::size_t open = ~std::size_t{0};
      std::size_t next = open;  // set where a token stops at a byte that is no white space
      int i = 0;
      [[maybe_unused]] int single = 0;  // tokens before single go one at a time
      [[maybe_unused]] int stretch = 4;
      [[maybe_unused]] bool wide = false;  // the word groups' span: 32 bytes, not 16
      while (i < ntok && k < n) {
        if constexpr (L::groups) {
          if (i >= single && i + 4 <= ntok && k + 4 <= n) {
            int g = readgroup<L>(p, tokst + i, tokend + i, out + k, i + 8 <= ntok && k + 8 <= n, wide, farrun);
            if (g > 0) {
              i += g;
              k += g;
              stretch = 4;
              continue;
            }
            single = i + stretch;
            stretch = std::min(2 * stretch, 64);
          }
        }
        const unsigned char* q = p + tokst[i];
        double v;
        bool fast;
        if constexpr (L::indexends) {
          int nofarrun = 0;  // one token: Clinger's way where it holds
          fast = classtokens<1, L>(p, tokst + i, tokend + i, &v, nofarrun);
        } else {
          // One token of up to 32 bytes, its end found as it is read.
          int len = 0;
          fast = longtoken<L>(q, len, v);
          tokend[i] = static_cast<tokpos>(tokst[i] + len);
        }
        if (fast) [[likely]] {
          out[k++] = v;
          ++i;
          continue;
        }
        // Any other token: the byte scanner, which has its span here.
        token t;
        int nd = scan(q, t);
        std::size_t end = static_cast<std::size_t>(t.end - p);
        if (nd == 0) {  // no number: the stream stays at its stop byte
          s.pos = base + end;
          stored = k;
          return 0;
        }
        out[k++] = todouble(t);
        tokend[i++] = static_cast<tokpos>(end);
        // The scanner stops at the token's first white space or before it:
        // at a byte that is no white space, that byte begins the next token
        // itself.
        if (!isws(p[end])) {
          next = end;
          break;
        }
      }
      // Else a full batch ends where its last token does, as the byte path
      // leaves it; a short one at a token that runs past the chunk, or after
      // the chunk, all white space after its last token (which may end past
      // the chunk where the ends are not indexed).
      if (next == open) {
        DF_ASSERT(k < n || i > 0);
        next = k == n ? tokend[i - 1] : i < nst ? tokst[i] : std::max<std::size_t>(nb * block, i > 0 ? tokend[i - 1] : 0);
      }
      s.pos = base + next;
      DF_ASSERT(s.pos <= s.len);
      if (s.pos != base) continue;
      // A token as long as the chunk: the byte path.
    }
    int r = readnum_slow(s, out[k]);
    if (r != 1) {
      stored = k;
      return r;
    }
    ++k;
  }
  stored = k;
  return 1;
}
