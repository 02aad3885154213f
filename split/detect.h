// Column-count detection.
#pragma once

namespace split {

constexpr int nwin = 2000;

// Reads up to nwin numbers from the input, sets ncol to the smallest count
// from 2 to 79 along whose stride the values never decrease, reports it and
// rewinds the input. Returns 0, or 1 after printing why the run cannot go on
// (no count found, or the input cannot be read again from its start).
int detect();

// The search alone, over the first n numbers w of the input: the count, or 0.
int findcount(const double* w, int n);

}  // namespace split
