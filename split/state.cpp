#include "split/state.h"

namespace split {

std::int32_t ncol = 0;
textio::instream in;
int outfd[nslot];
std::string names[nslot];

}  // namespace split
