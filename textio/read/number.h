// SPDX-License-Identifier: MIT
// Number reading: the next number of the input data stream.
//
// Results: 1, a number stored; 0, the next token is not a number (nothing
// stored, the stream stays at the stop byte); -1, the data ended before a
// token began. A sign or point taken before the failure stays taken.
#pragma once

#include "textio/read/instream.h"

namespace textio {

// Any reading: white space byte by byte, refills, the byte scanner. The
// reference of the block reader, and its path for what it does not take.
int readnum_slow(instream& s, double& out);

// Up to n readings into out[0] onward, one after another: stops at the
// first reading that yields no number and returns its result (0 or -1), or
// returns 1 after n numbers; got is the numbers stored. Where blocks of
// data and a token span after them are held it reads with the block reader
// of the level in use (textio/simd.h), else with the byte path.
int readmany(instream& s, double* out, int n, int& got);

// The byte path alone, reading after reading: the reference for readmany.
int readmany_slow(instream& s, double* out, int n, int& got);

// One reading.
inline int readnum(instream& s, double& out) {
  int got;
  return readmany(s, &out, 1, got);
}

}  // namespace textio
