// SPDX-License-Identifier: MIT
#include "textio/outbuf.h"

#include <cerrno>
#include <unistd.h>

namespace textio {

bool outflush(outbuf& o) {
  const char* p = o.buf;
  std::size_t n = o.len;
  while (n) {
    ssize_t w = ::write(o.fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  o.len = 0;
  return true;
}

}  // namespace textio
