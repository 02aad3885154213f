// Input data stream: raw bytes from a file descriptor through one fixed buffer.
//
// The number reader scans tokens in place, so the buffer keeps a zero byte
// after the data (a byte of no class: every scanning loop stops there) and
// refills so that a whole token of the longest form is contiguous.
#pragma once

#include <cstddef>
#include <cstdint>

namespace textio {

// Room for the data; the reader asks for at least this much ahead of a token.
constexpr std::size_t incap = 1 << 20;
constexpr std::size_t inminread = 1 << 16;
// Sign, 349 token bytes and one byte of look-ahead.
constexpr std::size_t tokspan = 351;

struct instream {
  int fd = -1;
  unsigned char* buf = nullptr;  // incap + 1 bytes, static storage
  std::size_t pos = 0;           // next byte to take
  std::size_t len = 0;           // bytes held; buf[len] is 0
  bool eof = false;              // the descriptor has nothing more
  bool err = false;              // a read failed (taken as the end)
  bool whole = true;             // buf[0] is the file's first byte
  std::int64_t lfbase = 0;       // line feeds in the bytes dropped so far
};

// Binds the stream to an open descriptor and the static buffer.
void inopen(instream& s, int fd);

// Reads once more from the descriptor; false when nothing came.
bool infill(instream& s);

// Makes at least n bytes available from pos, unless the data ends first.
void inensure(instream& s, std::size_t n);

// Back to the first byte. Replays the buffer when it still holds the start
// of the file (so a pipe rewinds too); else seeks. False when neither works.
bool inrewind(instream& s);

// Line of the byte at pos: 1 + line feeds before it.
std::int64_t inline_of_pos(const instream& s);

}  // namespace textio
