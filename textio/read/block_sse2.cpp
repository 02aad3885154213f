// SPDX-License-Identifier: MIT
// The block reader with SSE2, the baseline of every x86-64 processor: the
// white space and each token's non-digits 16 bytes a compare, the tokens
// then read as the portable build reads them.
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
#include "textio/read/swar.h"

#if DATAFAN_X86LEVELS

namespace textio::sse2 {
namespace {

// Bytes in [a, a + n] of v, as 0xFF.
inline __m128i bytesin(__m128i v, char a, char n) {
  __m128i d = _mm_sub_epi8(v, _mm_set1_epi8(a));
  return _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(n)), d);
}

// White space of 16 bytes, as 0xFF per byte.
inline __m128i wsof(const unsigned char* p) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), bytesin(v, 0x09, 4));
}

// One bit a byte of a block, its first byte lowest.
inline std::uint64_t bits4(__m128i a, __m128i b, __m128i c, __m128i d) {
  auto m = [](__m128i v) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(v))); };
  return m(a) | (m(b) << 16) | (m(c) << 32) | (m(d) << 48);
}

struct level {
  static int tz(std::uint64_t m) { return std::countr_zero(m); }
  static int count(std::uint64_t m) { return swar::popcount64(m); }  // no popcnt in the baseline
  static std::uint64_t whitespace64(const unsigned char* p) {
    return bits4(wsof(p), wsof(p + 16), wsof(p + 32), wsof(p + 48));
  }
  static constexpr bool compress = false;
  static constexpr bool indexends = false;
  static std::uint32_t nondigits16(const unsigned char* q) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    return ~static_cast<std::uint32_t>(_mm_movemask_epi8(bytesin(v, '0', 9))) & 0xFFFF;
  }
  static constexpr bool groups = true;
};

#include "textio/read/block_generic.h"

}  // namespace

int readmany(instream& s, double* out, int n, int& stored) { return readblocks<level>(s, out, n, stored); }

}  // namespace textio::sse2

#endif
