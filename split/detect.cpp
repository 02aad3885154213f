#include "split/detect.h"

#include <algorithm>
#include <cstdio>

#include "split/state.h"
#include "textio/readnum.h"

namespace split {

static double win[nwin];

int findcount(const double* w, int n) {
  // Only numbers actually read take part, and a candidate needs one
  // comparison at least. Slots 1998 and 1999 are read but never compared.
  // Equal values hold: only a strictly smaller later value fails.
  int top = std::min(1997, n - 1);
  for (int j = 2; j <= 79 && j <= top; ++j) {
    int k = 0;
    while (k + j <= top && !(w[k + j] < w[k])) k += j;
    if (k + j > top) return j;
  }
  return 0;
}

int detect() {
  int n = 0;
  while (n < nwin && textio::readnum(in, win[n]) == 1) ++n;
  ncol = findcount(win, n);
  if (ncol == 0) {
    std::printf("\n No column count detected \n");
    return 1;
  }
  std::printf("\n %ld columns detected \n", static_cast<long>(ncol));
  if (!textio::inrewind(in)) {
    std::printf(" Failed to rewind file: %s \n", names[0].c_str());
    return 1;
  }
  return 0;
}

}  // namespace split
