// SPDX-License-Identifier: MIT
// Number reading: the next number of the input data stream.
//
// Results: 1, a number stored; 0, the next token is not a number (nothing
// stored, the stream stays at the stop byte); -1, the data ended before a
// token began. A sign or point taken before the failure stays taken.
#pragma once

#include <cstddef>

#include "textio/read/instream.h"

namespace textio {

// Any reading: white space byte by byte, refills, the byte scanner. The
// reference of the block reader, and its path for what it does not take.
int readnum_slow(instream& s, double& out);

// Up to n readings into out[0] onward, one after another: stops at the
// first reading that yields no number and returns its result (0 or -1), or
// returns 1 after n numbers; stored is how many it stored. Where blocks of
// data and a token span after them are held it reads with the block reader
// of the level in use (textio/simd.h), else with the byte path.
int readmany(instream& s, double* out, int n, int& stored);

// The byte path alone, reading after reading: the reference for readmany.
int readmany_slow(instream& s, double* out, int n, int& stored);

// The bytes of the last reading that yielded none, for a message: from
// where it began (after white space) up to the next white space or the end
// of the data, at most failbytes of them, each byte outside 0x21-0x7E as
// \xHH (so an invisible byte-order mark shows as \xEF\xBB\xBF). Writes
// them and a zero byte to out, which has room for failtextcap; returns
// their length. Valid until the next reading.
constexpr std::size_t failbytes = 32;
constexpr std::size_t failtextcap = 4 * failbytes + 1;
std::size_t failtext(const instream& s, char* out);

// One reading.
inline int readnum(instream& s, double& out) {
  int stored;
  return readmany(s, &out, 1, stored);
}

}  // namespace textio
