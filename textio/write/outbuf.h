// SPDX-License-Identifier: MIT
// Output files: lines built in a buffer the writer owns, written in bulk.
#pragma once

#include <cstddef>
#include <cstring>

#include "textio/write/column.h"

namespace textio {

// Bytes collected before a write. Measured here on 1,000,000 rows of 5
// columns: 1 MiB is best, 64 KiB and 4 MiB about 15 % slower. Small at
// build time (-DDATAFAN_OUTCAP=512) for tests.
#if defined(DATAFAN_OUTCAP)
constexpr std::size_t outcap = DATAFAN_OUTCAP;
#else
constexpr std::size_t outcap = std::size_t{1} << 20;
#endif
static_assert(outcap >= linemax, "a line fits the buffer");

// The line's end: CR LF, whatever the platform; LF alone on request.
struct lineend {
  char bytes[2];
  int len;
};
inline constexpr lineend crlf{{'\r', '\n'}, 2};
inline constexpr lineend lfonly{{'\n', '\n'}, 1};

inline char* puteol(char* p, lineend eol = crlf) {
  std::memcpy(p, eol.bytes, 2);
  return p + eol.len;
}

// Longest line of double-precision values.
constexpr int dlinemax = 2 * dvalmax + 3;
static_assert(outcap >= dlinemax, "a line fits the buffer");

// One output line from two rendered values (textio/write/column.h's slots
// of span bytes): the first value's text (na bytes of the slot at a), one
// blank, the second's (nb bytes at b), the line's end. Each slot is moved
// whole.
template <int span = slotspan>
inline char* putpair(char* p, const char* a, int na, const char* b, int nb, lineend eol = crlf) {
  std::memcpy(p, a, span);
  p += na;
  *p++ = ' ';
  std::memcpy(p, b, span);
  return puteol(p + nb, eol);
}

// Meant for static storage: no member initializers, so that the zeroed
// buffer costs nothing in the executable file.
struct outbuf {
  int fd;  // set by the writer before each use
  // Room past outcap for the line that crosses it and the slot's over-move.
  alignas(64) char buf[outcap + dlinemax + dslotspan];
};

// Writes the buffer's bytes up to end to its descriptor, every write
// checked; false when one fails (a full disk, an I/O error, a pipe with no
// reader).
bool outflush(const outbuf& o, const char* end);

// Closes an output file after its last write; false when the close fails
// (a network file system or a quota may report a lost write only here).
bool outclose(int fd);

}  // namespace textio
