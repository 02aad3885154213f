// SPDX-License-Identifier: MIT
// Word reading from standard input: the typed file name and prefix.
#pragma once

#include <cstddef>
#include <string>

#include "textio/system/lineedit.h"

namespace textio {

// Standard input as the words come from it: its bytes one at a time, or
// lines from a line source; the byte that ended the last word, held for the
// next reading; whether the input has ended.
struct wordinput {
  sys::linesource lines = nullptr;
  std::string line;         // the line being taken, from lines
  std::size_t linepos = 0;
  int held = -1;            // the byte given back, or -1
  int redirected = -1;      // standard input is no terminal: 1, 0, or -1 not yet asked
  bool ended = false;
  bool failed = false;      // a read of standard input failed (it then ends)
  // A word that starts with '"' runs to the next '"' or the line's end,
  // blanks included, without the quotes (Windows, where Explorer's "Copy
  // as path" quotes every name).
  bool quoted = false;
};

// Skips white space, then takes bytes up to the next white space. The word
// is kept whole whatever its length, up to its first zero byte if it
// holds one. Returns 1, or -1 when standard input ends before a word begins
// (w is then left as it was). When standard input is not a terminal, a
// 0x1A byte ends it. No byte after the white space that ends the word is
// taken from standard input. A read that fails ends standard input and
// sets in.failed.
int readword(wordinput& in, std::string& w);

}  // namespace textio
