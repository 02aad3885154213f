// SPDX-License-Identifier: MIT
// Runs of decimal digits as integers, eight bytes at a time in one 64-bit
// word: no loop and no branch per digit. Portable: little-endian words
// (textio/platform.h) are all they assume.
#pragma once

#include <cstdint>
#include <cstring>

#include "textio/platform.h"

namespace textio {

// Value of the n <= 8 digits at p (the bytes after them may be anything).
inline std::uint64_t digits8(const unsigned char* p, int n) {
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  x ^= 0x3030303030303030ULL;  // digits to 0..9, without borrows
  // The first byte, the most significant digit, sits lowest: shifting left
  // drops the bytes after the run and puts zero digits in front (in two
  // steps, so that n = 0 shifts by 64 without undefined behaviour).
  x <<= 4 * (8 - n);
  x <<= 4 * (8 - n);
  // Pairs, quads, then eight digits, by multiplies (as in fast_float).
  x = x * 10 + (x >> 8);
  x = (((x & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
       (((x >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >> 32;
  return static_cast<std::uint32_t>(x);
}

// Value of the n <= 4 digits at p (the bytes after them may be anything),
// as digits8 in a 32-bit word: the run is shifted to the word's top (in 64
// bits, so that n = 0 shifts by 32 and leaves nothing), then pairs and the
// two pairs.
inline std::uint32_t digits4(const unsigned char* p, int n) {
  std::uint32_t x;
  std::memcpy(&x, p, 4);
  x ^= 0x30303030U;
  x = static_cast<std::uint32_t>(std::uint64_t{x} << (8 * (4 - n)));
  x = x * 10 + (x >> 8);  // bytes 0 and 2: the pairs, at most 99 each
  return (x & 0xFF) * 100 + ((x >> 16) & 0xFF);
}

inline constexpr std::uint64_t pow10u[20] = {1,
                                             10,
                                             100,
                                             1000,
                                             10000,
                                             100000,
                                             1000000,
                                             10000000,
                                             100000000,
                                             1000000000,
                                             10000000000,
                                             100000000000,
                                             1000000000000,
                                             10000000000000,
                                             100000000000000,
                                             1000000000000000,
                                             10000000000000000,
                                             100000000000000000,
                                             1000000000000000000,
                                             10000000000000000000u};

// Value of the n <= 16 digits at p, with no branch on n: the run as two
// pieces of at most 8 digits, the last the longest (so a column whose
// lengths vary costs no misprediction). It reads bytes p to p + n + 8.
inline std::uint64_t digits16(const unsigned char* p, int n) {
  int n2 = n < 8 ? n : 8;
  int n1 = n - n2;  // more than 0 only where n2 is 8
  return digits8(p, n1) * 100000000 + digits8(p + n1, n2);
}

// Value of the n <= 19 digits at p, the same way in three pieces of at
// most 3, 8 and 8 digits. It reads bytes p to p + n + 8.
inline std::uint64_t digits19(const unsigned char* p, int n) {
  int n3 = n < 8 ? n : 8;
  int n12 = n - n3;
  int n2 = n12 < 8 ? n12 : 8;
  int n1 = n12 - n2;
  // n1 > 0 only where n2 is 8: the first two pieces as one of up to 11.
  std::uint64_t w = digits8(p, n1) * 100000000 + digits8(p + n1, n2);
  return w * pow10u[n3] + digits8(p + n1 + n2, n3);
}

}  // namespace textio
