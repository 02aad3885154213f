// SPDX-License-Identifier: MIT
// The block reader in plain 64-bit integers, eight bytes a step: what ARM
// machines and every other processor without a vector build run.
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

namespace textio::portable {
namespace {

using namespace swar;

inline std::uint64_t wsbytes(word7 w) { return bytesin(w, 0x09, 0x0D) | byteis(w, ' '); }

struct level {
  static std::uint64_t whitespace64(const unsigned char* p) {
    std::uint64_t m = 0;
    for (int i = 0; i < 8; ++i) m |= static_cast<std::uint64_t>(bits8(wsbytes(split7(load8(p + 8 * i))))) << (8 * i);
    return m;
  }
  static int tz(std::uint64_t m) { return std::countr_zero(m); }
  static int count(std::uint64_t m) { return popcount64(m); }
  static constexpr bool compress = false;
  static constexpr bool indexends = false;
  static constexpr bool groups = true;
  static std::uint32_t nondigits16(const unsigned char* q) {
    return bits8(nondigits(load8(q))) | bits8(nondigits(load8(q + 8))) << 8;
  }
};

#include "textio/read/block_generic.h"

}  // namespace

int readmany(instream& s, double* out, int n, int& stored) { return readblocks<level>(s, out, n, stored); }

}  // namespace textio::portable
