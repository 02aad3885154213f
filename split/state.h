// The run's fixed tables, shared by the driver, the detection and the
// block transfer.
#pragma once

#include <cstdint>
#include <string>

#include "textio/instream.h"

namespace split {

// Stream and name slots: 0 is the input, 1 to ncol - 1 the output files.
constexpr int nslot = 85;

extern std::int32_t ncol;          // columns a row; 0 until detected
extern textio::instream in;        // stream slot 0
extern int outfd[nslot];           // stream slots 1 to ncol - 1
extern std::string names[nslot];   // file names as typed or built

}  // namespace split
