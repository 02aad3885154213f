// SPDX-License-Identifier: MIT
// No line editor: the words come from standard input's bytes (on Windows,
// a console edits its own lines before they arrive).
#include "textio/system/lineedit.h"

namespace textio::sys {

linesource startlineeditor(completer) { return nullptr; }

}  // namespace textio::sys
