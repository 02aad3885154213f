// SPDX-License-Identifier: MIT
#include "textio/outbuf.h"

#include <cerrno>
#include <unistd.h>

namespace textio {

// Calls write until every byte from buf to end is out, since one write may take fewer bytes than
// asked; an empty range returns true.
bool outflush(const outbuf& o, const char* end) {
  const char* p = o.buf;
  std::size_t n = static_cast<std::size_t>(end - p);
  while (n) {
    ssize_t w = ::write(o.fd, p, n);
    // A signal that interrupts the write before any byte goes retries the same bytes.
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

}  // namespace textio
