// SPDX-License-Identifier: MIT
// The typed words at a terminal: a line editor with file-name completion.
#pragma once

#include "textio/read/word.h"

namespace driver {

// When standard input and standard output are both terminals (and the
// build has a line editor, textio/system/lineedit.h), the words are read
// from edited lines: arrow keys, Tab completes file names. Returns whether
// it is on; when it is not, words come from standard input's bytes as they
// are.
bool startediting(textio::wordinput& words);

}  // namespace driver
