// SPDX-License-Identifier: MIT
#include "split/detect.h"

#include <algorithm>
#include <cstdio>

#include "split/state.h"
#include "textio/read/number.h"

namespace split {

static_assert(lastcmp == 1997 && maxcol < lastcmp, "every candidate has room for a comparison in a full window");

static double win[nwin];

int findcount(const double* w, int n) {
  // Only numbers actually read take part, and a candidate needs one
  // comparison at least. Equal values hold: only a strictly smaller later
  // value fails.
  int top = std::min(lastcmp, n - 1);
  for (int j = mincol; j <= maxcol && j <= top; ++j) {
    int k = 0;
    while (k + j <= top && !(w[k + j] < w[k])) k += j;
    if (k + j > top) return j;
  }
  return 0;
}

int detect() {
  int n = 0;
  int res = textio::readmany(in, win, nwin, n);
  if (in.err) {
    std::printf(" Failed to read file: %s \n", names[0].c_str());
    return 1;
  }
  ncol = findcount(win, n);
  if (ncol == 0) {
    std::printf("\n No column count detected \n");
    // A header line, for one, is a token that is not a number: say where.
    if (res == 0) saystopped();
    return 1;
  }
  if (!mode.quiet) std::printf("\n %lld columns detected \n", static_cast<long long>(ncol));
  if (!textio::inrewind(in)) {
    std::printf(" Failed to rewind file: %s \n", names[0].c_str());
    return 1;
  }
  return 0;
}

}  // namespace split
