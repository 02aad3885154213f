// SPDX-License-Identifier: MIT
// The block reader in plain 64-bit integers, eight bytes a step: what ARM
// machines and every other processor without a vector build run.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "textio/read/block.h"
#include "textio/read/convert.h"
#include "textio/read/digits.h"
#include "textio/read/number.h"
#include "textio/read/scan.h"
#include "textio/read/swar.h"

namespace textio::portable {
namespace {

using namespace swar;

inline std::uint64_t wsbytes(word7 w) { return bytesin(w, 0x09, 0x0D) | byteis(w, ' '); }

// The high bit of every byte of x that is no digit: x ^ 0x30 takes the
// digits, and only them, to 0..9; of the result, a byte's low seven bits
// plus 0x76 reach the high bit from 10 on (no carry leaves the byte), and
// its own high bit is set for every byte from 0x80.
inline std::uint64_t nondigits(std::uint64_t x) {
  std::uint64_t t = x ^ (ones * '0');
  return (((t & ~highs) + ones * 0x76) | t) & highs;
}

// White space, a byte at a time: one load.
constexpr std::array<bool, 256> wsbyte = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = isws(static_cast<unsigned char>(c));
  return t;
}();

// Common tokens, n of them side by side: their values into out and their
// ends into en, or false when one needs more than this path does (the byte
// scanner then decides). Token j starts at p + st[j].
//
// One class bitmap a token, the bytes of the 16 from its start that are no
// digits; its few other bytes are looked at where they stand, one load
// each: the sign at the start; at the first non-digit after it, the point;
// at the next one (or there if no point), the exponent letter; after that,
// its sign. The exponent's digits end at the next non-digit, which must be
// white space: then the byte scanner reads the same token to the same end,
// since every byte before it is a digit or one of those, each where the
// grammar allows it. (A letter with no digits after it ends the token as
// the scanner ends it: the exponent is 0.)
//
// Each step is taken for all n tokens before the next step, so that the
// processor overlaps their chains of loads and multiplies: one token's
// chain is most of its time. With eight, the runs before and after the
// point are taken as at most eight digits each, as groups have them, in
// one conversion each with no branch; else as up to 16 digits.
template <int n, bool eight>
[[gnu::always_inline]] inline bool wordtokens(const unsigned char* p, const tokpos* st, tokpos* en, double* out) {
  const unsigned char* q[n];
  std::uint32_t nd[n], rest[n], after[n], sg[n], neg[n], dot[n], ex[n], es[n], eneg[n];
  int i1[n], i3[n], i5[n], iend[n];
  bool ok = true;
  // The steps as separate loops: the compiler keeps their order, so the
  // tokens' instructions come interleaved, step by step.
#pragma GCC unroll 8
  for (int j = 0; j < n; ++j) {
    q[j] = p + st[j];
    // The stop bit at 16: a token of more than 16 bytes stops there, at a
    // byte that is no white space.
    nd[j] = bits8(nondigits(load8(q[j]))) | bits8(nondigits(load8(q[j] + 8))) << 8 | std::uint32_t{1} << 16;
  }
#pragma GCC unroll 8
  for (int j = 0; j < n; ++j) {
    unsigned c0 = q[j][0];
    sg[j] = (c0 == '+') | (c0 == '-');
    neg[j] = c0 == '-';
    rest[j] = nd[j] & ~sg[j];              // a sign is bit 0
    i1[j] = std::countr_zero(rest[j]);  // the first non-digit after the sign
  }
#pragma GCC unroll 8
  for (int j = 0; j < n; ++j) {
    dot[j] = q[j][i1[j]] == '.';
    after[j] = rest[j] & (rest[j] - dot[j]);  // without the point's bit, the lowest
    i3[j] = std::countr_zero(after[j]);       // where the digits and point end
  }
#pragma GCC unroll 8
  for (int j = 0; j < n; ++j) {
    ex[j] = (q[j][i3[j]] | 0x20) == 'e';
    unsigned c4 = q[j][i3[j] + 1];
    es[j] = ex[j] & ((c4 == '+') | (c4 == '-'));
    eneg[j] = es[j] & (c4 == '-');
    std::uint32_t nolet = after[j] & (after[j] - ex[j]);  // without the letter's bit
    iend[j] = std::countr_zero(nolet & (nolet - es[j]));   // and the sign's: where the token ends
    i5[j] = i3[j] + static_cast<int>(ex[j] + es[j]);
  }
  int nint[n], nfrac[n];
#pragma GCC unroll 8
  for (int j = 0; j < n; ++j) {
    nint[j] = i1[j] - static_cast<int>(sg[j]);
    nfrac[j] = i3[j] - i1[j] - static_cast<int>(dot[j]);
    ok &= wsbyte[q[j][iend[j]]] & (nint[j] + nfrac[j] != 0) & (iend[j] - i5[j] <= 4);
    if constexpr (eight) ok &= (nint[j] <= 8) & (nfrac[j] <= 8);
  }
  if (!ok) return false;
  // Digits: at most 16 bytes hold them all, so at most 16 digits; with at
  // most 4 exponent digits both integers are exact.
  std::uint64_t w[n];
  std::int32_t e[n];
  std::uint32_t a[n];
#pragma GCC unroll 8
  for (int j = 0; j < n; ++j) {
    std::int32_t x = static_cast<std::int32_t>(digits4(q[j] + i5[j], iend[j] - i5[j]));
    std::int32_t m = -static_cast<std::int32_t>(eneg[j]);
    e[j] = ((x ^ m) - m) - nfrac[j];
    a[j] = static_cast<std::uint32_t>(e[j] < 0 ? -e[j] : e[j]);
    ok &= a[j] <= 22;
  }
#pragma GCC unroll 8
  for (int j = 0; j < n; ++j) {
    if constexpr (eight)
      w[j] = digits8(q[j] + sg[j], nint[j]) * pow10u[nfrac[j]] + digits8(q[j] + i1[j] + 1, nfrac[j]);
    else
      w[j] = mantissa16(q[j] + sg[j], nint[j], nfrac[j]);
    ok &= w[j] <= (std::uint64_t{1} << 53);
  }
  if (!ok) return false;
#pragma GCC unroll 8
  for (int j = 0; j < n; ++j) {
    out[j] = clinger(w[j], e[j], a[j], neg[j]);
    en[j] = static_cast<tokpos>(st[j] + iend[j]);
  }
  return true;
}

struct level {
  static std::uint64_t wsclassify(const unsigned char* p) {
    std::uint64_t m = 0;
    for (int i = 0; i < 8; ++i) m |= static_cast<std::uint64_t>(bits8(wsbytes(split7(load8(p + 8 * i))))) << (8 * i);
    return m;
  }
  static int tz(std::uint64_t m) { return std::countr_zero(m); }
  static int count(std::uint64_t m) { return popcount64(m); }
  static constexpr bool compress = false;
  static constexpr bool indexends = false;
  [[gnu::always_inline]] static bool token(const unsigned char* q, int& len, double& v) {
    const tokpos st = 0;
    tokpos en;
    bool ok = wordtokens<1, false>(q, &st, &en, &v);
    len = en;
    return ok;
  }
  static constexpr bool groups = true;
  static bool group4(const unsigned char* p, const tokpos* st, tokpos* en, double* out) {
    return wordtokens<4, true>(p, st, en, out);
  }
  static int group8(const unsigned char* p, const tokpos* st, tokpos* en, double* out) {
    if (!group4(p, st, en, out)) return 0;
    return group4(p, st + 4, en + 4, out + 4) ? 8 : 4;
  }
};

#include "textio/read/block_generic.h"

}  // namespace

int readmany(instream& s, double* out, int n, int& got) { return readblocks<level>(s, out, n, got); }

}  // namespace textio::portable
