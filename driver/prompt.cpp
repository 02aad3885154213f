// SPDX-License-Identifier: MIT
#include "driver/prompt.h"

#if defined(DATAFAN_LIBEDIT)

#include <histedit.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "textio/read/word.h"
#include "textio/read/scan.h"
#include "textio/system/system.h"

namespace driver {

static EditLine* el;

// The program prints its own prompts; the editor adds none.
static const char* noprompt(EditLine*) { return ""; }

// A byte that may go into a word: white space would end the word and a
// control byte would garble the name.
static bool wordbyte(char c) {
  auto u = static_cast<unsigned char>(c);
  return !textio::isws(u) && u >= 0x20 && u != 0x7F;
}

// Tab: completes the file name before the cursor as far as the names that
// match agree, never with white space; a directory gets its "/". With
// nothing to add, lists the names that match.
static unsigned char complete(EditLine* e, int) {
  const LineInfo* li = el_line(e);
  const char* start = li->cursor;
  while (start > li->buffer && !textio::isws(static_cast<unsigned char>(start[-1]))) --start;
  std::string word(start, li->cursor);
  std::size_t slash = word.rfind('/');
  std::string dir = slash == std::string::npos ? "" : word.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? word : word.substr(slash + 1);
  // The names that begin as typed; hidden names once their point is typed.
  std::vector<std::string> match;
  textio::sys::listdirectory(dir, match);
  std::erase_if(match, [&](const std::string& n) {
    return n.compare(0, base.size(), base) != 0 || (n[0] == '.' && base.empty());
  });
  if (match.empty()) return CC_REFRESH_BEEP;
  std::sort(match.begin(), match.end());
  std::string common = match.front();
  for (const auto& m : match) {
    std::size_t i = 0;
    while (i < common.size() && i < m.size() && common[i] == m[i]) ++i;
    common.resize(i);
  }
  std::string add = common.substr(base.size());
  std::size_t ok = 0;
  while (ok < add.size() && wordbyte(add[ok])) ++ok;
  bool whole = ok == add.size();
  add.resize(ok);
  if (match.size() == 1 && whole && textio::sys::isdirectory(dir + match.front())) add += '/';
  if (!add.empty()) {
    el_insertstr(e, add.c_str());
    return CC_REFRESH;
  }
  if (match.size() == 1 && whole) return CC_REFRESH;
  std::string list = "\n";
  for (const auto& m : match) {
    for (char c : m) list += wordbyte(c) ? c : '?';
    list += textio::sys::isdirectory(dir + m) ? "/  " : "  ";
  }
  list += "\n";
  std::fwrite(list.data(), 1, list.size(), stdout);
  std::fflush(stdout);
  return CC_REDISPLAY;
}

static bool editedline(std::string& line) {
  int n = 0;
  const char* s = el_gets(el, &n);
  if (!s || n <= 0) return false;  // Ctrl-D on an empty line: the end
  line.assign(s, static_cast<std::size_t>(n));
  return true;
}

static void stopediting() {
  if (el) el_end(el);
  el = nullptr;
}

bool startediting(textio::wordinput& words) {
  if (!textio::sys::isterminal(0) || !textio::sys::isterminal(1)) return false;
  // The terminal's character set, for the editor's display only: numbers
  // and messages never consult the locale.
  std::setlocale(LC_CTYPE, "");
  el = el_init("datafan", stdin, stdout, stderr);
  if (!el) return false;
  el_set(el, EL_EDITOR, "emacs");
  el_set(el, EL_SIGNAL, 1);
  el_set(el, EL_PROMPT, noprompt);
  // No history (an earlier answer is no good start for the next one) and
  // no settings file: el_source is never called, nothing is read or kept.
  // The wide call: libedit's narrow one copies the two names and never
  // frees them.
  el_wset(el, EL_ADDFN, L"datafan-complete", L"Complete a file name", complete);
  el_set(el, EL_BIND, "^I", "datafan-complete", nullptr);
  words.lines = editedline;
  std::atexit(stopediting);
  return true;
}

}  // namespace driver

#else

namespace driver {
bool startediting(textio::wordinput&) { return false; }
}  // namespace driver

#endif
