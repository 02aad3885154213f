// SPDX-License-Identifier: MIT
// The block reader in plain 64-bit integers, eight bytes a step: what ARM
// machines and every other processor without a vector build run.
//
// The classes come from textio/read/swar.h, a word's bits gathered by one
// multiply.
#include <algorithm>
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

struct level {
  static int tz(std::uint64_t m) { return std::countr_zero(m); }
  static std::uint64_t wsclassify(const unsigned char* p) {
    std::uint64_t m = 0;
    for (int i = 0; i < 8; ++i) m |= static_cast<std::uint64_t>(bits8(wsbytes(split7(load8(p + 8 * i))))) << (8 * i);
    return m;
  }
  static wclasses wclassify(const unsigned char* q) {
    const word7 a = split7(load8(q)), b = split7(load8(q + 8));
    auto both = [&](auto cls) { return bits8(cls(a)) | bits8(cls(b)) << 8; };
    // The bytes with bit 2 set stand for the minus signs: of the signs,
    // '-' (0x2D) has it and '+' (0x2B) has not, and the class is read only
    // where a sign is.
    return {both([](word7 w) { return bytesin(w, '0', '9'); }), both([](word7 w) { return byteis(w, '.'); }),
            both([](word7 w) { return byteis({w.low | ones * 0x20, w.valid}, 'e'); }),
            both([](word7 w) { return byteis(w, '+') | byteis(w, '-'); }), both([](word7 w) { return (w.low << 5) & highs; })};
  }
  static int count(std::uint64_t m) { return popcount64(m); }
  static std::uint64_t mantissa(const unsigned char* q, int nint, int nfrac) { return mantissa16(q, nint, nfrac); }
  static constexpr bool compress = false;
  static constexpr bool groups = false;
};

#include "textio/read/block_generic.h"

}  // namespace

int readmany(instream& s, double* out, int n, int& got) { return readblocks<level>(s, out, n, got); }

}  // namespace textio::portable
