// SPDX-License-Identifier: MIT
#include "textio/write/outbuf.h"

#include "textio/system/system.h"

namespace textio {

bool outflush(const outbuf& o, const char* end) {
  return sys::writeall(o.fd, o.buf, static_cast<std::size_t>(end - o.buf));
}

bool outclose(int fd) { return sys::closefile(fd); }

}  // namespace textio
