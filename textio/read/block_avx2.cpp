// SPDX-License-Identifier: MIT
// The block reader with AVX2: white space 32 bytes a compare, a token's
// digits gathered by one shuffle.
#include <algorithm>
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
  static int tz(std::uint64_t m) { return tzcnt(m); }
  static std::uint64_t mantissa(const unsigned char* q, int nint, int nfrac) { return mantissa16(q, nint, nfrac); }
  static constexpr bool compress = false;
  static constexpr bool groups = false;
};

#include "textio/read/block_generic.h"

}  // namespace

int readmany(instream& s, double* out, int n, int& got) { return readblocks<level>(s, out, n, got); }

}  // namespace textio::avx2
DF_TARGET_END

#endif
