// SPDX-License-Identifier: MIT
#include "split/state.h"

#include <cstdio>

#include "textio/read/number.h"

namespace split {

std::int32_t ncol = 0;
textio::instream in;
// Empty output slots hold -1, never a descriptor such as 0.
std::array<int, nslot> outfd = [] {
  std::array<int, nslot> a{};
  a.fill(-1);
  return a;
}();
std::string names[nslot];
settings mode;

void saystopped() {
  char text[textio::failtextcap];
  textio::failtext(in, text);
  std::printf(" Stopped at line %lld: not a number: %s \n", static_cast<long long>(textio::lineofpos(in)), text);
}

}  // namespace split
