// SPDX-License-Identifier: MIT
// Word reading from standard input: the typed file name and prefix.
#pragma once

#include <string>

namespace textio {

// Skips white space, then takes bytes up to the next white space. The word
// is kept whole whatever its length, up to its first zero byte if it
// holds one. Returns 1, or -1 when standard input ends before a word begins
// (w is then left as it was). When standard input is not a terminal, a
// 0x1A byte ends it.
int readword(std::string& w);

// A source of whole lines for readword in place of standard input's bytes
// (a line editor at a terminal): stores the next line, its line end
// included, and returns true, or returns false at the end of the input.
using linesource = bool (*)(std::string& line);
void setlinesource(linesource src);

}  // namespace textio
