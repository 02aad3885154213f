// SPDX-License-Identifier: MIT
// The console dialogue of one run.
#pragma once

namespace driver {

// Banner, input name, detection, output prefix, output files, transfer.
// Returns the exit status.
int run();

}  // namespace driver
