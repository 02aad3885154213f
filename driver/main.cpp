// datafan: splits a file of numeric columns into two-column files.
#include <cstdio>
#include <unistd.h>

#include "driver/run.h"

int main() {
  // On a terminal each message shows before the program waits for typed
  // input; into a file or a pipe, messages are buffered until the end.
  if (::isatty(1))
    std::setvbuf(stdout, nullptr, _IONBF, 0);
  else
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
  int status = driver::run();
  std::fflush(stdout);
  return status;
}
