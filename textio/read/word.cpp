// SPDX-License-Identifier: MIT
#include "textio/read/word.h"

#include <cstdio>

#include "textio/byteclass.h"
#include "textio/system/system.h"

namespace textio {

// Next byte of standard input, or EOF. A redirected input ends for good at
// 0x1A, as a text stream does.
static int next(wordinput& in) {
  if (in.ended) return EOF;
  if (in.lines) {
    if (in.linepos == in.line.size()) {
      in.line.clear();
      in.linepos = 0;
      if (!in.lines(in.line) || in.line.empty()) {
        in.ended = true;
        return EOF;
      }
    }
    return static_cast<unsigned char>(in.line[in.linepos++]);
  }
  int c = in.held;
  in.held = -1;
  // No buffer reads ahead: when the data file is standard input itself (a
  // pipe named /dev/stdin), every byte after the words is left for it.
  if (c < 0) c = sys::stdinbyte();
  if (c == sys::stdinfailed) {
    in.failed = in.ended = true;
    return EOF;
  }
  if (c == 0x1A && in.redirected < 0) in.redirected = !sys::isterminal(0);
  if (c == EOF || (c == 0x1A && in.redirected)) {
    in.ended = true;
    return EOF;
  }
  return c;
}

// Gives back the byte that ended a word, for the next reading.
static void giveback(wordinput& in, int c) {
  if (in.lines)
    --in.linepos;
  else
    in.held = c;
}

int readword(wordinput& in, std::string& w) {
  int c;
  do c = next(in);
  while (c != EOF && isws(static_cast<unsigned char>(c)));
  if (c == EOF) return -1;
  w.clear();
  if (in.quoted && c == '"') {
    while ((c = next(in)) != EOF && c != '"' && c != '\n') w.push_back(static_cast<char>(c));
    if (c == '\n') giveback(in, c);
    if (std::size_t z = w.find('\0'); z != std::string::npos) w.resize(z);
    return 1;
  }
  do {
    w.push_back(static_cast<char>(c));
    c = next(in);
  } while (c != EOF && !isws(static_cast<unsigned char>(c)));
  if (c != EOF) giveback(in, c);
  // The word is a zero-terminated name: it ends at its first zero byte, so
  // what the console shows is what the file system gets.
  if (std::size_t z = w.find('\0'); z != std::string::npos) w.resize(z);
  return 1;
}

}  // namespace textio
