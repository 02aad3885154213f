#include "textio/readword.h"

#include <cstdio>
#include <unistd.h>

#include "textio/scan.h"

namespace textio {

static bool ended = false;
static int redirected = -1;

// Next byte of standard input, or EOF. A redirected input ends for good at
// 0x1A, as a text stream does.
static int next() {
  if (ended) return EOF;
  int c = std::getchar();
  if (c == 0x1A && redirected < 0) redirected = !::isatty(0);
  if (c == EOF || (c == 0x1A && redirected)) {
    ended = true;
    return EOF;
  }
  return c;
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
  if (c != EOF) std::ungetc(c, stdin);
  // The word is a zero-terminated name: it ends at its first zero byte, so
  // what the console shows is what the file system gets.
  if (std::size_t z = w.find('\0'); z != std::string::npos) w.resize(z);
  return 1;
}

}  // namespace textio
