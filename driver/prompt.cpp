// SPDX-License-Identifier: MIT
#include "driver/prompt.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "textio/byteclass.h"
#include "textio/system/lineedit.h"
#include "textio/system/system.h"

namespace driver {

// A byte that may go into a word: white space would end the word and a
// control byte would garble the name.
static bool wordbyte(char c) {
  auto u = static_cast<unsigned char>(c);
  return !textio::isws(u) && !textio::iscontrol(u);
}

// Tab: completes the file name before the cursor as far as the names that
// match agree, never with white space; a directory gets its "/". With
// nothing to add, lists the names that match.
static textio::sys::completion complete(const std::string& word) {
  textio::sys::completion c;
  std::size_t slash = word.rfind('/');
  std::string dir = slash == std::string::npos ? "" : word.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? word : word.substr(slash + 1);
  // The names that begin as typed; hidden names once their point is typed.
  std::vector<std::string> match;
  textio::sys::listdirectory(dir, match);
  std::erase_if(match, [&](const std::string& n) {
    return n.compare(0, base.size(), base) != 0 || (n[0] == '.' && base.empty());
  });
  if (match.empty()) {
    c.beep = true;
    return c;
  }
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
  if (!add.empty() || (match.size() == 1 && whole)) {
    c.insert = add;
    return c;
  }
  std::string list = "\n";
  for (const auto& m : match) {
    for (char ch : m) list += wordbyte(ch) ? ch : '?';
    list += textio::sys::isdirectory(dir + m) ? "/  " : "  ";
  }
  list += "\n";
  c.list = std::move(list);
  return c;
}

bool startediting(textio::wordinput& words) {
  words.lines = textio::sys::startlineeditor(complete);
  return words.lines != nullptr;
}

}  // namespace driver
