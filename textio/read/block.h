// SPDX-License-Identifier: MIT
// The block reader: many numbers of a held stretch of the input at a time.
//
// Real data mix token shapes (signs, points, exponents, run lengths) from
// one token to the next, so a byte-by-byte scanner mispredicts a few times
// a token. The block reader classifies many bytes at once instead and takes
// every token's parts from the class bitmaps, reading the common tokens
// without a branch per byte; the byte scanner (textio/read/scan.h) stays
// the reference and reads the rest.
//
// Two stages over a chunk of 64-byte blocks (textio/read/block_generic.h):
// first where the tokens start (and end) in the whole chunk, from its
// white-space bitmaps; then each token from its own bytes. The vector
// builds of AVX2 and AVX-512 index the ends too and check a token's shape
// in one compare of its class bitmaps, many tokens of up to 15 bytes a
// step, a longer one (up to 32 bytes) on its own. Where a class
// costs a step or more, the token is read from one bitmap, its non-digits,
// and the loads of its few other bytes where they stand, its end found as
// it is read, four tokens side by side. One build per instruction-set
// level, each in its own source file and target region:
//   block_portable.cpp   eight bytes at a time in 64-bit integers
//   block_sse2.cpp       16-byte vectors for the bitmaps
//   block_avx2.cpp       32-byte vectors, digits gathered by one shuffle
//   block_avx512.cpp     64-byte masks, eight tokens a step
// textio/read/number.cpp calls the one that textio/simd.h chose; the byte
// path (readnum_slow) reads whatever a build does not take, and is the
// reference all of them are tested against.
#pragma once

#include <cstddef>
#include <cstdint>

#include "textio/read/instream.h"

namespace textio {

// Bytes of one block, and the blocks of a chunk indexed at a time.
constexpr int block = 64;
constexpr int chunkblocks = 64;
// Token offsets in the chunk: 16 bits hold them.
using tokpos = std::uint16_t;
static_assert(chunkblocks * block <= 65536, "a chunk's offsets fit 16 bits");
// Scratch slots that flatten() writes past the last offset: a block's bits
// at most, written whatever their count.
constexpr int flatslack = 32;

// Classes of a token's 32 bytes, one bit a byte, its first byte lowest.
// minus is read only where sign is set, so it may mark other bytes too.
struct classes32 {
  std::uint32_t dig, dot, exp, sign, minus;
};

// A chunk's token starts and ends: at most one start and one end every two
// bytes, and the scratch slots after them. Per call, on the stack: two
// streams read on two threads share nothing.
struct tokenindex {
  tokpos st[chunkblocks * block / 2 + flatslack];
  tokpos en[chunkblocks * block / 2 + flatslack];
};

// A token of the fast paths starts in the chunk, and its loads (its 16 or
// 32 bytes, the digit loads from its first digit and exponent, the bytes
// where a point or letter would stand) reach less than 72 bytes past its
// start: all within the token span held after it.
static_assert(72 <= tokspan, "a token's loads stay within the span");

// The builds, as readmany() (textio/read/number.h) with that level's
// scanner. The x86 ones exist where DATAFAN_X86LEVELS is 1.
namespace portable {
int readmany(instream& s, double* out, int n, int& stored);
}
namespace sse2 {
int readmany(instream& s, double* out, int n, int& stored);
}
namespace avx2 {
int readmany(instream& s, double* out, int n, int& stored);
}
namespace avx512 {
int readmany(instream& s, double* out, int n, int& stored);
}

}  // namespace textio
