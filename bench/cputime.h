// SPDX-License-Identifier: MIT
// The micro-benchmarks' clock: this thread's processor time, not the wall
// clock, so that a shared machine's other work (a build beside, say) does
// not count as ours. It still shares caches and cores with that work:
// compare figures taken side by side.
#pragma once

#include <ctime>

inline double cpunanos() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}
