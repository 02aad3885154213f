// SPDX-License-Identifier: MIT
#include "textio/write/outbuf.h"

#include <cerrno>
#include <unistd.h>

namespace textio {

bool outflush(const outbuf& o, const char* end) {
  const char* p = o.buf;
  std::size_t n = static_cast<std::size_t>(end - p);
  while (n) {
    ssize_t w = ::write(o.fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

bool outclose(int fd) {
  // Never retried: Linux releases the descriptor whatever close returns.
  // Any failure, EINTR included, may mean the file's last data were lost.
  return ::close(fd) == 0;
}

}  // namespace textio
