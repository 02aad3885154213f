// SPDX-License-Identifier: MIT
// datafan: splits a file of numeric columns into two-column files.
#include <cstdio>

#include "driver/run.h"
#include "textio/system/system.h"

int main() {
  // A reader that leaves an output pipe makes the write fail with EPIPE,
  // and a write past the file-size limit fails with EFBIG; the transfer
  // reports both. The signals would end the run in silence, a line cut.
  textio::sys::quietsignals();
  // On a terminal each message shows before the program waits for typed
  // input; into a file or a pipe, messages are buffered until the end.
  if (textio::sys::isterminal(1))
    std::setvbuf(stdout, nullptr, _IONBF, 0);
  else
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
  int status = driver::run();
  // Console text that did not arrive (a full disk, a closed pipe) is a
  // failed run too.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) status = 1;
  return status;
}
