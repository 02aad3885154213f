// SPDX-License-Identifier: MIT
#include "textio/read/word.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include "textio/read/scan.h"

namespace textio {

static bool ended = false;
static int redirected = -1;
static linesource lines = nullptr;
static std::string line;     // the line being taken, from lines
static std::size_t linepos = 0;
static int held = -1;        // the byte that ended the last word, given back

void setlinesource(linesource src) { lines = src; }

// One byte of standard input straight from its descriptor, or EOF. No
// buffer reads ahead: when the data file is standard input itself (a pipe
// named /dev/stdin), every byte after the words is left for it.
static int readbyte() {
  unsigned char c;
  ssize_t n;
  do n = ::read(0, &c, 1);
  while (n < 0 && errno == EINTR);
  return n == 1 ? c : EOF;
}

// Next byte of standard input, or EOF. A redirected input ends for good at
// 0x1A, as a text stream does.
static int next() {
  if (ended) return EOF;
  if (lines) {
    if (linepos == line.size()) {
      line.clear();
      linepos = 0;
      if (!lines(line) || line.empty()) {
        ended = true;
        return EOF;
      }
    }
    return static_cast<unsigned char>(line[linepos++]);
  }
  int c = held;
  held = -1;
  if (c < 0) c = readbyte();
  if (c == 0x1A && redirected < 0) redirected = !::isatty(0);
  if (c == EOF || (c == 0x1A && redirected)) {
    ended = true;
    return EOF;
  }
  return c;
}

// Gives back the byte that ended a word, for the next reading.
static void giveback(int c) {
  if (lines)
    --linepos;
  else
    held = c;
}

int readword(std::string& w) {
  int c;
  do c = next();
  while (c != EOF && isws(static_cast<unsigned char>(c)));
  if (c == EOF) return -1;
  w.clear();
  do {
    w.push_back(static_cast<char>(c));
    c = next();
  } while (c != EOF && !isws(static_cast<unsigned char>(c)));
  if (c != EOF) giveback(c);
  // The word is a zero-terminated name: it ends at its first zero byte, so
  // what the console shows is what the file system gets.
  if (std::size_t z = w.find('\0'); z != std::string::npos) w.resize(z);
  return 1;
}

}  // namespace textio
