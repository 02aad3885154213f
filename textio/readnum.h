// SPDX-License-Identifier: MIT
// Number reading: the next number of the input data stream.
//
// Results: 1, a number stored; 0, the next token is not a number (nothing
// stored, the stream stays at the stop byte); -1, the data ended before a
// token began. A sign or point taken before the failure stays taken.
#pragma once

#include "textio/instream.h"

namespace textio {

// Any reading: white space byte by byte, refills, the byte scanner.
int readnum_slow(instream& s, double& out);

// Builds of the block reader, by instruction set: none reads with the byte
// path alone. The best one the processor runs is chosen at start-up.
enum class simd { none, sse2, avx2, avx512 };
simd simdbest();            // the best build this processor runs
simd simdnow();             // the build in use
simd simduse(simd want);    // uses want, or the best below it; returns what is used
const char* simdname(simd l);

// Up to n readings into out[0] onward, one after another: stops at the
// first reading that yields no number and returns its result (0 or -1), or
// returns 1 after n numbers; got is the numbers stored. Where blocks of
// data and a token span after them are held it reads with the block reader
// (textio/readblock.inc), else with the byte path.
int readmany(instream& s, double* out, int n, int& got);

// One reading.
inline int readnum(instream& s, double& out) {
  int got;
  return readmany(s, &out, 1, got);
}

}  // namespace textio
