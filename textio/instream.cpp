#include "textio/instream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace textio {

static unsigned char inbuf[incap + 1];

void inopen(instream& s, int fd) {
  s = instream{};
  s.fd = fd;
  s.buf = inbuf;
  s.buf[0] = 0;
}

// Moves the unread tail to the front. The dropped bytes are gone for good,
// so their line feeds are counted now and the start of the file is lost.
static void compact(instream& s) {
  s.lfbase += std::count(s.buf, s.buf + s.pos, '\n');
  std::memmove(s.buf, s.buf + s.pos, s.len - s.pos);
  s.len -= s.pos;
  s.pos = 0;
  s.whole = false;
}

bool infill(instream& s) {
  if (s.eof) return false;
  if (incap - s.len < inminread) compact(s);
  ssize_t n;
  do {
    n = ::read(s.fd, s.buf + s.len, incap - s.len);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {
    s.eof = true;
    s.err = n < 0;
    return false;
  }
  s.len += static_cast<std::size_t>(n);
  s.buf[s.len] = 0;
  return true;
}

void inensure(instream& s, std::size_t n) {
  while (s.len - s.pos < n && infill(s)) {
  }
}

bool inrewind(instream& s) {
  if (s.whole) {
    s.pos = 0;
    return true;
  }
  if (::lseek(s.fd, 0, SEEK_SET) != 0) return false;
  s.pos = s.len = 0;
  s.buf[0] = 0;
  s.eof = s.err = false;
  s.whole = true;
  s.lfbase = 0;
  return true;
}

std::int64_t inline_of_pos(const instream& s) {
  return 1 + s.lfbase + std::count(s.buf, s.buf + s.pos, '\n');
}

}  // namespace textio
