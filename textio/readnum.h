// SPDX-License-Identifier: MIT
// Number reading: the next number of the input data stream.
//
// Results: 1, a number stored; 0, the next token is not a number (nothing
// stored, the stream stays at the stop byte); -1, the data ended before a
// token began. A sign or point taken before the failure stays taken.
#pragma once

#include "textio/instream.h"
#include "textio/platform.h"
#include "textio/scan.h"
#include "textio/todouble.h"

namespace textio {

// Any reading: white space byte by byte, refills, the byte scanner.
int readnum_slow(instream& s, double& out);

// Up to n readings into out[0] onward, as n calls of readnum would make
// them: stops at the first reading that yields no number and returns its
// result (0 or -1), or returns 1 after n numbers; got is the numbers stored.
// Far from the end of the buffer it reads a block of tokens at a time.
int readmany(instream& s, double* out, int n, int& got);

inline int readnum(instream& s, double& out) {
#if DATAFAN_SSE2
  // With a whole token span held from pos, the window holds only data; the
  // common token is settled there, inline in the caller's loop.
  if (s.pos + tokspan <= s.len) [[likely]] {
    token t;
    if (scanwindow(s.buf + s.pos, t)) {
      s.pos = static_cast<std::size_t>(t.end - s.buf);
      DF_ASSERT(s.pos <= s.len);
      out = todouble(t);
      return 1;
    }
  }
#endif
  return readnum_slow(s, out);
}

}  // namespace textio
