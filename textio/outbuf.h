// SPDX-License-Identifier: MIT
// Output files: lines built in a buffer the writer owns, written in bulk.
#pragma once

#include <cstddef>
#include <cstring>

#include "textio/render.h"

namespace textio {

// Bytes collected before a write. Measured here on 1,000,000 rows of 5
// columns: 1 MiB is best, 64 KiB and 4 MiB about 15 % slower. Small at
// build time (-DDATAFAN_OUTCAP=512) for tests.
#if defined(DATAFAN_OUTCAP)
constexpr std::size_t outcap = DATAFAN_OUTCAP;
#else
constexpr std::size_t outcap = std::size_t{1} << 20;
#endif

// A rendered first value kept for many lines: a slot of c1span bytes, moved
// whole (one fixed-size move) and advanced by its length.
constexpr int c1span = 16;
static_assert(c1span >= valmax, "a slot holds the longest value");

// The line's end: CR LF, whatever the platform.
inline char* puteol(char* p) {
  p[0] = '\r';
  p[1] = '\n';
  return p + 2;
}

// One output line: the first value's text (n bytes of a c1span slot at a),
// one blank, the second value, the line's end.
inline char* putpair(char* p, const char* a, int n, float v) {
  std::memcpy(p, a, c1span);
  p += n;
  *p++ = ' ';
  return puteol(putf(p, v));
}

// Meant for static storage: no member initializers, so that the zeroed
// buffer costs nothing in the executable file.
struct outbuf {
  int fd;  // set by the writer before each use
  // Room past outcap for the line that crosses it and the slot's over-move.
  alignas(64) char buf[outcap + linemax + c1span];
};

// Writes the buffer's bytes up to end to its descriptor, every write
// checked; false when one fails (a full disk, an I/O error, a pipe with no
// reader).
bool outflush(const outbuf& o, const char* end);

}  // namespace textio
