// SPDX-License-Identifier: MIT
// Whether a test at an instruction-set level can run here: the reader's
// build of that level, and the column renderer's where the level has one
// of its own (SSE2 has none: it runs the portable renderer). Where either
// is missing the executable would run a lower build, so the level's test
// is a skip, never a pass of another level.
#pragma once

#include "textio/simd.h"

namespace e2e {

inline bool levelruns(textio::simd l) {
  bool owncolumn = l != textio::simd::sse2;
  return textio::readersupported(l) && (!owncolumn || textio::columnsupported(l));
}

}  // namespace e2e
