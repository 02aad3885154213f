// SPDX-License-Identifier: MIT
// The line editor at the prompts: part of the platform layer, since it
// drives the terminal. On POSIX systems with libedit, edited lines with
// Emacs keys and a Tab key that the caller defines (lineedit_libedit.cpp);
// elsewhere none (lineedit_none.cpp): Windows consoles edit their own
// lines, and the words come from standard input's bytes.
#pragma once

#include <string>

namespace textio::sys {

// A source of whole lines in place of standard input's bytes (the editor
// at a terminal): stores the next line, its line end included, and
// returns true, or returns false at the end of the input.
using linesource = bool (*)(std::string& line);

// What Tab does with the word before the cursor: inserts `insert`, or with
// nothing to insert shows `list` (when not empty) below the line, or beeps
// when `beep` is set.
struct completion {
  std::string insert;
  std::string list;
  bool beep = false;
};
using completer = completion (*)(const std::string& word);

// Starts the editor when standard input and standard output are both
// terminals and the build has one: the source of the edited lines, each
// with its line end, and false at Ctrl-D on an empty line. Else nullptr.
linesource startlineeditor(completer tab);

}  // namespace textio::sys
