// SPDX-License-Identifier: MIT
// Output files: lines built in a buffer the writer owns, written in bulk.
#pragma once

#include <cstddef>
#include <cstring>

#include "textio/platform.h"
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

// An output file's buffer, as {fmt}'s buffers: lines are put at a cursor,
// room() says how many more fit before the buffer is written out (and
// writes it out when none does), flush() writes it, close() ends the file.
// The cursor is the caller's own pointer, not a member, so that the line
// loop keeps it in a register.
//
// Meant for static storage: no member initializers, so that the zeroed
// buffer costs nothing in the executable file.
struct outbuf {
  int fd;  // the file, from start() on
  // Room past outcap for the line that crosses it and the slot's over-move.
  alignas(64) char buf[outcap + dlinemax + dslotspan];

  // Begins output to descriptor to: returns the cursor.
  char* start(int to) {
    fd = to;
    return buf;
  }

  // How many of want (at least one) lines of at most linebytes bytes each go
  // in at the cursor p without a check a line: at least one, after writing
  // the buffer out and moving p back to its start when none would; 0 when
  // that write fails.
  std::size_t room(char*& p, std::size_t want, std::size_t linebytes) {
    DF_ASSERT(p >= buf && p <= buf + outcap && want > 0);
    std::size_t fit = (outcap - static_cast<std::size_t>(p - buf)) / linebytes;
    if (fit == 0) [[unlikely]] {
      if (!flush(p)) return 0;
      p = buf;
      fit = outcap / linebytes;
    }
    return fit < want ? fit : want;
  }

  // Writes the bytes up to the cursor end to the file, every write
  // checked; false when one fails (a full disk, an I/O error, a pipe with
  // no reader).
  bool flush(const char* end);

  // Closes the file after its last write, fd then -1; false when the close
  // fails (a network file system or a quota may report a lost write only
  // here).
  bool close();
};

}  // namespace textio
