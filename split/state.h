// SPDX-License-Identifier: MIT
// The run's fixed tables, shared by the driver, the detection and the
// block transfer.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "textio/read/instream.h"

namespace split {

// Column counts the detection tries, and the store's columns: one more
// than the largest count, a column that is never filled.
constexpr int mincol = 2;
constexpr int maxcol = 79;
constexpr int storecols = maxcol + 1;
// Stream and name slots: 0 is the input, 1 to ncol - 1 the output files.
constexpr int nslot = 85;
static_assert(mincol >= 2 && maxcol < storecols && maxcol <= nslot, "slots 0 to maxcol - 1 hold every stream");

extern std::int32_t ncol;          // columns a row; 0 until detected
extern textio::instream in;        // stream slot 0
extern std::array<int, nslot> outfd;  // stream slots 1 to ncol - 1; -1 when empty
extern std::string names[nslot];   // file names as typed or built

// Says where the input's data stopped, at a token that is not a number:
// its line and its first bytes as the last reading saw them.
void saystopped();
// How the run goes, from the command line; the dialogue keeps the
// defaults. quiet: the console shows failures and the end-of-run reports
// only; dbl: values stay in double precision, written with 17 digits; lf:
// output lines end in LF alone.
struct settings {
  bool quiet = false, dbl = false, lf = false;
};
extern settings mode;

}  // namespace split
