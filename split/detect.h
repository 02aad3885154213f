// SPDX-License-Identifier: MIT
// Column-count detection.
#pragma once

namespace split {

// Numbers read for the detection, and the highest slot a comparison
// reaches: slots lastcmp + 1 to nwin - 1 are read but never compared.
constexpr int nwin = 2000;
constexpr int lastcmp = nwin - 3;

// Reads up to nwin numbers from the input, sets ncol to the smallest count
// from mincol to maxcol along whose stride the values never decrease,
// reports it and rewinds the input. Returns 0, or 1 after printing why the
// run cannot go on (no count found, a read error, or an input that cannot
// be read again from its start).
int detect();

// The search alone, over the first n numbers w of the input: the count, or 0.
int findcount(const double* w, int n);

}  // namespace split
