// Word reading from standard input: the typed file name and prefix.
#pragma once

#include <string>

namespace textio {

// Skips white space, then takes bytes up to the next white space. The word
// is kept whole whatever its length, up to its first zero byte if it
// holds one. Returns 1, or -1 when standard input
// ends before a word begins (w is then left as it was). When standard input
// is not a terminal, a 0x1A byte ends it.
int readword(std::string& w);

}  // namespace textio
