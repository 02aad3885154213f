// SPDX-License-Identifier: MIT
// The block reader in plain 64-bit integers, eight bytes a step: what ARM
// machines and every other processor without a vector build run.
//
// A byte's class is found exactly in its word, with no borrow or carry
// crossing into a neighbour: every sum below is of a byte's low seven bits
// (at most 0x7F) and a constant of at most 0x80, so it stays within its
// byte, and a byte's own high bit (no class has one) is tested apart.
// The high bits of a word's bytes are then gathered into one bit a byte by
// one multiply.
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

// A word's bytes as their low seven bits, and the high bit of each byte
// below 0x80 (no class holds a byte with its own high bit set).
struct word7 {
  std::uint64_t low, valid;
};
inline word7 split7(std::uint64_t x) { return {x & ~highs, ~x & highs}; }

// The high bit of every byte that is c: low ^ c is zero exactly there, and
// adding 0x7F carries into the high bit of every other byte.
inline std::uint64_t byteis(word7 w, unsigned c) { return ~((w.low ^ ones * c) + ones * 0x7F) & w.valid; }

// The high bit of every byte from a to b (1 <= a <= b < 0x80).
inline std::uint64_t bytesin(word7 w, unsigned a, unsigned b) {
  return (w.low + ones * (0x80 - a)) & ~(w.low + ones * (0x7F - b)) & w.valid;
}

// One bit a byte from the high bits of m, the first byte lowest: the
// multiplier's bytes send byte i's bit to bit 56 + i, and no two partial
// products meet at one bit, so nothing carries.
inline std::uint32_t bits8(std::uint64_t m) { return static_cast<std::uint32_t>(((m >> 7) * 0x0102040810204080ULL) >> 56); }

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
    std::uint32_t minus = both([](word7 w) { return byteis(w, '-'); });
    return {both([](word7 w) { return bytesin(w, '0', '9'); }), both([](word7 w) { return byteis(w, '.'); }),
            both([](word7 w) { return byteis({w.low | ones * 0x20, w.valid}, 'e'); }),
            both([](word7 w) { return byteis(w, '+'); }) | minus, minus};
  }
  static std::uint64_t mantissa(const unsigned char* q, int nint, int nfrac) { return mantissa16(q, nint, nfrac); }
  static constexpr bool compress = false;
  static constexpr bool groups = false;
};

#include "textio/read/block_generic.h"

}  // namespace

int readmany(instream& s, double* out, int n, int& got) { return readblocks<level>(s, out, n, got); }

}  // namespace textio::portable
