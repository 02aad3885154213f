// SPDX-License-Identifier: MIT
// The line editor with libedit.
#include <histedit.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "textio/byteclass.h"
#include "textio/system/lineedit.h"
#include "textio/system/system.h"

namespace textio::sys {

namespace {

EditLine* el;
completer tab;

// The program prints its own prompts; the editor adds none.
const char* noprompt(EditLine*) { return ""; }

unsigned char complete(EditLine* e, int) {
  const LineInfo* li = el_line(e);
  const char* start = li->cursor;
  while (start > li->buffer && !isws(static_cast<unsigned char>(start[-1]))) --start;
  completion c = tab(std::string(start, li->cursor));
  if (!c.insert.empty()) {
    el_insertstr(e, c.insert.c_str());
    return CC_REFRESH;
  }
  if (!c.list.empty()) {
    std::fwrite(c.list.data(), 1, c.list.size(), stdout);
    std::fflush(stdout);
    return CC_REDISPLAY;
  }
  return c.beep ? CC_REFRESH_BEEP : CC_REFRESH;
}

bool editedline(std::string& line) {
  int n = 0;
  const char* s = el_gets(el, &n);
  if (!s || n <= 0) return false;  // Ctrl-D on an empty line: the end
  line.assign(s, static_cast<std::size_t>(n));
  return true;
}

void stop() {
  if (el) el_end(el);
  el = nullptr;
}

}  // namespace

linesource startlineeditor(completer complete_word) {
  if (!isterminal(0) || !isterminal(1)) return nullptr;
  // The terminal's character set, for the editor's display only: numbers
  // and messages never consult the locale.
  std::setlocale(LC_CTYPE, "");
  el = el_init("datafan", stdin, stdout, stderr);
  if (!el) return nullptr;
  tab = complete_word;
  el_set(el, EL_EDITOR, "emacs");
  el_set(el, EL_SIGNAL, 1);
  el_set(el, EL_PROMPT, noprompt);
  // No history (an earlier answer is no good start for the next one) and
  // no settings file: el_source is never called, nothing is read or kept.
  // The wide call: libedit's narrow one copies the two names and never
  // frees them.
  el_wset(el, EL_ADDFN, L"datafan-complete", L"Complete a file name", complete);
  el_set(el, EL_BIND, "^I", "datafan-complete", nullptr);
  std::atexit(stop);
  return editedline;
}

}  // namespace textio::sys
