// SPDX-License-Identifier: MIT
#include "textio/readnum.h"

namespace textio {

int readnum_slow(instream& s, double& out) {
  for (;;) {
    while (s.pos < s.len && isws(s.buf[s.pos])) ++s.pos;
    if (s.pos < s.len) break;
    if (!infill(s)) return -1;
  }
  inensure(s, tokspan);
  DF_ASSERT(s.ok() && (s.pos + tokspan <= s.len || s.eof));
  token t;
  int nd = scan(s.buf + s.pos, t);
  s.pos = static_cast<std::size_t>(t.end - s.buf);
  DF_ASSERT(s.pos <= s.len);
  if (nd == 0) return s.pos == s.len ? -1 : 0;
  out = todouble(t);
  return 1;
}

}  // namespace textio
