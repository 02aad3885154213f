// SPDX-License-Identifier: MIT
#include "textio/readnum.h"

#include "textio/scan.h"
#include "textio/todouble.h"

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

int readmany(instream& s, double* out, int n, int& got) {
  got = 0;
  while (got < n) {
#if DATAFAN_SSE2
    if (s.pos + tokspan <= s.len) {
      // A block of tokens. The cursor stays in a register through it.
      std::size_t pos = s.pos;
      const unsigned char* p = s.buf + pos;
      classes c = classify(p);
      // Token starts: bytes of no white space after white space; the
      // first byte is one unless it is white space (pos follows a stop
      // byte, where a token may begin).
      std::uint64_t starts = ~c.ws & ((c.ws << 1) | 1);
      int hard = -1;  // where a token the block cannot settle starts
      if (starts == 0) pos += block;  // white space only
      while (starts != 0 && got < n) {
        int st = std::countr_zero(starts);
        starts &= starts - 1;
        token t;
        int end = scanat(c, p, st, t);
        if (end < 0) {
          hard = st;
          break;
        }
        out[got++] = todouble(t);
        pos = static_cast<std::size_t>(t.end - s.buf);
        // A stop byte that is no white space begins the next token itself,
        // where the bitmap has no start: go on from a new block there.
        if (!((c.ws >> end) & 1)) break;
      }
      if (hard > 0) pos = static_cast<std::size_t>(p - s.buf) + static_cast<std::size_t>(hard);
      s.pos = pos;
      DF_ASSERT(s.pos <= s.len);
      if (hard != 0) continue;
      // A token that even a block of its own cannot settle: the byte path.
    }
#endif
    int r = readnum_slow(s, out[got]);
    if (r != 1) return r;
    ++got;
  }
  return 1;
}

}  // namespace textio
