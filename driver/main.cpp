// SPDX-License-Identifier: MIT
// datafan: splits a file of numeric columns into two-column files.
#include <cstdio>

#include "driver/options.h"
#include "driver/run.h"
#include "textio/system/system.h"

int main(int argc, char** argv) {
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
  driver::options opt;
  std::string why;
  int status;
  switch (driver::parseoptions(textio::sys::arguments(argc, argv), opt, why)) {
    case driver::parsed::help:
      std::fputs(driver::usagetext, stdout);
      status = 0;
      break;
    case driver::parsed::version:
      std::fputs(driver::versiontext, stdout);
      status = 0;
      break;
    case driver::parsed::usage:
      std::printf("datafan: %s (see datafan --help)\n", why.c_str());
      status = 2;
      break;
    default:
      status = driver::run(opt);
      break;
  }
  // Console text that did not arrive (a full disk, a closed pipe) is a
  // failed run too.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) status = status ? status : 1;
  // A console window made for this run alone (Explorer, a dropped file)
  // closes when the run ends: it waits until the messages are read.
  if (textio::sys::ownconsole()) {
    std::printf("\n Press Enter to close this window. \n");
    std::fflush(stdout);
    textio::sys::waitenter();
  }
  return status;
}
