// SPDX-License-Identifier: MIT
// The console dialogue of one run.
#pragma once

namespace driver {

struct options;

// Banner, input name, detection, output prefix, output files, transfer;
// the words that the command line gave are not asked for. Returns the
// exit status.
int run(const options& opt);

}  // namespace driver
