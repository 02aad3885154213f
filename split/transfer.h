// SPDX-License-Identifier: MIT
// Block transfer: the input, block by block, into the output files.
#pragma once

#include <cstdint>

namespace split {

constexpr std::int32_t MM = 100000;  // rows a block

// Runs blocks until the input ends, then reports what did not reach a file.
// Expects ncol from 2 to 79, the input at its start and output descriptors
// in slots 1 to ncol - 1; the last block closes each after its last write
// (the slot then holds -1), and a failed close is a failed write. Returns
// the run's exit status: 0 when every number read reached the files, 1
// otherwise.
int transfer();

}  // namespace split
