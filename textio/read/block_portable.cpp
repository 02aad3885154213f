// SPDX-License-Identifier: MIT
// The block reader in plain 64-bit integers, eight bytes a step: what ARM
// machines and every other processor without a vector build run.
//
// A byte's class is found exactly in its word, with no borrow or carry
// crossing into a neighbour: every sum below is of a byte's low seven bits
// (at most 0x7F) and a constant of at most 0x80, so it stays within its
// byte, and a byte's own high bit (no class has one) is tested apart.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "textio/read/block.h"
#include "textio/read/convert.h"
#include "textio/read/digits.h"
#include "textio/read/number.h"
#include "textio/read/scan.h"

namespace textio::portable {
namespace {

constexpr std::uint64_t ones = 0x0101010101010101ULL;
constexpr std::uint64_t highs = 0x8080808080808080ULL;

inline std::uint64_t load8(const unsigned char* p) {
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  return x;
}

// The high bit of every byte of x from a to b (1 <= a <= b < 0x80).
inline std::uint64_t inrange(std::uint64_t x, unsigned a, unsigned b) {
  std::uint64_t low = x & ~highs;
  std::uint64_t atleast = low + ones * (0x80 - a);  // high bit: low >= a
  std::uint64_t above = low + ones * (0x7F - b);    // high bit: low > b
  return atleast & ~above & ~x & highs;
}

// One bit a byte from the high bits of m, the first byte lowest: the
// multiplier's bytes send byte i's bit to bit 56 + i, and no two partial
// products meet at one bit, so nothing carries.
inline std::uint32_t bits8(std::uint64_t m) { return static_cast<std::uint32_t>(((m >> 7) * 0x0102040810204080ULL) >> 56); }

inline std::uint64_t wsbytes(std::uint64_t x) { return inrange(x, 0x09, 0x0D) | inrange(x, ' ', ' '); }

struct level {
  static int tz(std::uint64_t m) { return std::countr_zero(m); }
  static std::uint64_t wsclassify(const unsigned char* p) {
    std::uint64_t m = 0;
    for (int i = 0; i < 8; ++i) m |= static_cast<std::uint64_t>(bits8(wsbytes(load8(p + 8 * i)))) << (8 * i);
    return m;
  }
  static wclasses wclassify(const unsigned char* q) {
    std::uint64_t a = load8(q), b = load8(q + 8);
    auto both = [&](auto cls) { return bits8(cls(a)) | bits8(cls(b)) << 8; };
    std::uint32_t minus = both([](std::uint64_t x) { return inrange(x, '-', '-'); });
    return {both([](std::uint64_t x) { return inrange(x, '0', '9'); }),
            both([](std::uint64_t x) { return inrange(x, '.', '.'); }),
            both([](std::uint64_t x) { return inrange(x | ones * 0x20, 'e', 'e'); }),
            both([](std::uint64_t x) { return inrange(x, '+', '+'); }) | minus, minus};
  }
  static std::uint64_t mantissa(const unsigned char* q, int nint, int nfrac) {
    return digits16(q, nint) * pow10u[nfrac] + digits16(q + nint + 1, nfrac);
  }
  static constexpr bool compress = false;
  static constexpr bool groups = false;
};

#include "textio/read/block_generic.h"

}  // namespace

int readmany(instream& s, double* out, int n, int& got) { return readblocks<level>(s, out, n, got); }

}  // namespace textio::portable
