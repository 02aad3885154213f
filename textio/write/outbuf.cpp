// SPDX-License-Identifier: MIT
#include "textio/write/outbuf.h"

#include "textio/system/system.h"

namespace textio {

// Writes everything from the buffer's start to end; room() calls it when no line fits.
bool outbuf::flush(const char* end) { return sys::writeall(fd, buf, static_cast<std::size_t>(end - buf)); }

bool outbuf::close() {
  bool closed = sys::closefile(fd);
  // fd becomes -1 whether or not the close succeeded.
  fd = -1;
  return closed;
}

}  // namespace textio
