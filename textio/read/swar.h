// SPDX-License-Identifier: MIT
// Bytes eight at a time in one 64-bit integer (SWAR): the classes and
// counts that the portable paths take without vector instructions.
//
// A byte's class is found exactly in its word, with no borrow or carry
// crossing into a neighbour: every sum below is of a byte's low seven bits
// (at most 0x7F) and a constant of at most 0x80, so it stays within its
// byte, and a byte's own high bit is tested apart. Words are little-endian
// (textio/platform.h): a word's first byte is its lowest.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "textio/platform.h"

namespace textio::swar {

constexpr std::uint64_t ones = 0x0101010101010101ULL;
constexpr std::uint64_t highs = 0x8080808080808080ULL;

inline std::uint64_t load8(const unsigned char* p) {
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  return x;
}

// A word's bytes as their low seven bits, and the high bit of each byte
// below 0x80.
struct word7 {
  std::uint64_t low, valid;
};
inline word7 split7(std::uint64_t x) { return {x & ~highs, ~x & highs}; }

// The high bit of every byte that is c (c < 0x80): low ^ c is zero exactly
// there, and adding 0x7F carries into the high bit of every other byte.
inline std::uint64_t byteis(word7 w, unsigned c) { return ~((w.low ^ ones * c) + ones * 0x7F) & w.valid; }

// The high bit of every byte from a to b (1 <= a <= b < 0x80).
inline std::uint64_t bytesin(word7 w, unsigned a, unsigned b) {
  return (w.low + ones * (0x80 - a)) & ~(w.low + ones * (0x7F - b)) & w.valid;
}

// The high bit of every byte of x that is no digit, in fewer steps than
// bytesin's complement: x ^ 0x30 takes the digits, and only them, to 0..9;
// of the result, a byte's low seven bits plus 0x76 reach the high bit from
// 10 on (no carry leaves the byte), and its own high bit is set for every
// byte from 0x80.
inline std::uint64_t nondigits(std::uint64_t x) {
  std::uint64_t t = x ^ (ones * '0');
  return (((t & ~highs) + ones * 0x76) | t) & highs;
}

// One bit a byte from the high bits of m (it holds no other bits), the
// first byte lowest: the multiplier's bytes send byte i's bit to bit
// 56 + i, and no two partial products meet at one bit, so nothing carries.
inline std::uint32_t bits8(std::uint64_t m) { return static_cast<std::uint32_t>(((m >> 7) * 0x0102040810204080ULL) >> 56); }

// Set bits of m. Where the processor counts them in one instruction, that;
// else (x86-64's baseline has none, and the compiler would call a library
// function) by pairs, nibbles, then bytes summed by one multiply.
inline int popcount64(std::uint64_t m) {
#if defined(__POPCNT__) || defined(__aarch64__)
  return std::popcount(m);
#else
  m -= (m >> 1) & 0x5555555555555555ULL;
  m = (m & 0x3333333333333333ULL) + ((m >> 2) & 0x3333333333333333ULL);
  m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((m * ones) >> 56);
#endif
}

}  // namespace textio::swar
