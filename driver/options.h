// SPDX-License-Identifier: MIT
// The command line: options, the input file and the output prefix.
#pragma once

#include <string>
#include <vector>

namespace driver {

// What the arguments ask for. With none at all, every field keeps its
// default and the run is the dialogue, unchanged.
struct options {
  int columns = 0;      // -n: the column count, not detected; 0 to detect
  bool dbl = false;     // -d: values kept and written in double precision
  bool lf = false;      // --lf: output lines end in LF alone
  bool quiet = false;   // -q: failures and the end-of-run reports only
  bool hasfile = false, hasprefix = false;
  std::string file, prefix;  // the words, when given
};

enum class parsed { run, help, version, usage };

// Parses args (the program's name left out). On a usage error, why holds
// one line that says what is wrong.
parsed parseoptions(const std::vector<std::string>& args, options& o, std::string& why);

// The text of --help and of --version.
extern const char* const usagetext;
extern const char* const versiontext;

}  // namespace driver
