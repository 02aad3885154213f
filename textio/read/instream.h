// SPDX-License-Identifier: MIT
// Input data stream: raw bytes from a file descriptor through a fixed buffer
// that the stream owns.
//
// The number reader scans tokens in place. The stream's rules, kept by every
// function here and checked by DF_ASSERT (instream::ok):
//  1. pos <= len <= incap: pos is the next byte to take, len the bytes held.
//  2. buf[len] is 0, a byte of no class, so every scanning loop stops at the
//     end of the data without a bound of its own.
//  3. A token is scanned where a whole token span is held from its start
//     (pos + tokspan <= len) or where the data end before that (eof).
// Bounds are written as pos + n <= len, never as len - pos >= n: no
// subtraction that could wrap decides a fast path.
#pragma once

#include <cstddef>
#include <cstdint>

#include "textio/platform.h"
#include "textio/read/scan.h"

namespace textio {

// The rewind window: a rewind replays the file's first inwindow bytes from
// the buffer, so an input that cannot seek (a pipe) is read again from its
// start whenever the detection ended within them. It can be made small at
// build time (-DDATAFAN_INWINDOW=4096) so that tests cross refills often.
#if defined(DATAFAN_INWINDOW)
constexpr std::size_t inwindow = DATAFAN_INWINDOW;
#else
constexpr std::size_t inwindow = std::size_t{1} << 20;
#endif
// The buffer holds one token span more than the window: a token that
// starts inside the window is scanned with its whole span held, so no
// reading that ends inside the window ever drops the file's start.
constexpr std::size_t incap = inwindow + tokspan;
// The least room a read asks for once the start is dropped.
#if defined(DATAFAN_INMINREAD)
constexpr std::size_t inminread = DATAFAN_INMINREAD;
#else
constexpr std::size_t inminread = inwindow / 16;
#endif
// After a compaction fewer than tokspan bytes remain, so a read still has
// inminread bytes of room and a whole token span always fits.
static_assert(inminread >= 1 && incap >= tokspan + inminread, "input buffer too small for one token span");

struct instream {
  // Every member starts at zero, so that a stream of static storage costs
  // nothing in the executable file; inopen binds it.
  int fd = 0;
  std::size_t pos = 0;      // next byte to take
  std::size_t len = 0;      // bytes held; buf[len] is 0
  bool eof = false;         // the descriptor has nothing more
  bool err = false;         // a read failed (it also ends the data)
  bool dropped = false;     // the file's first bytes have left the buffer
  std::size_t failat = 0;   // where the last reading that yielded none began
  std::int64_t lfbase = 0;  // line ends in the bytes dropped so far
  bool crlast = false;      // the last byte dropped is a CR (a LF after it ends no line)
  std::int64_t offbase = 0;  // bytes dropped so far: buf[0]'s offset in the file
  alignas(64) unsigned char buf[incap + 1] = {};

  instream() = default;
  instream(const instream&) = delete;
  instream& operator=(const instream&) = delete;

  // Rules 1 and 2.
  bool ok() const { return pos <= len && len <= incap && buf[len] == 0; }
};

// Binds the stream to an open descriptor, at its first byte.
void inopen(instream& s, int fd);

// Reads once more from the descriptor; false when nothing came.
bool infill(instream& s);

// Makes n bytes available from pos, unless the data end first.
void inensure(instream& s, std::size_t n);

// Back to the first byte. Replays the buffer when it still holds the start
// of the file, as it does whenever every reading so far ended within the
// first inwindow bytes (so a pipe rewinds too); else seeks. False when
// neither works.
bool inrewind(instream& s);

// Line of the byte at pos: 1 + line ends before it, where LF, CR LF and a
// lone CR each end a line.
std::int64_t lineofpos(const instream& s);

}  // namespace textio
