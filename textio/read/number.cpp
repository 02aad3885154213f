// SPDX-License-Identifier: MIT
#include "textio/read/number.h"

#include "textio/read/block.h"
#include "textio/read/convert.h"
#include "textio/read/scan.h"
#include "textio/simd.h"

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
  std::size_t end = static_cast<std::size_t>(t.end - s.buf);
  DF_ASSERT(end <= s.len);
  // A token that runs into a failed read may have lost its last bytes
  // ("88940.2" cut as "88"): it is no number, and the stream stays at its
  // first byte, so that every later reading fails there too.
  if (s.err && end == s.len) return 0;
  s.pos = end;
  if (nd == 0) return s.pos == s.len ? -1 : 0;
  out = todouble(t);
  return 1;
}

int readmany_slow(instream& s, double* out, int n, int& got) {
  for (got = 0; got < n; ++got) {
    int r = readnum_slow(s, out[got]);
    if (r != 1) return r;
  }
  return 1;
}

int readmany(instream& s, double* out, int n, int& got) {
  switch (kernelsnow().read) {
#if DATAFAN_X86LEVELS
    case simd::avx512: return avx512::readmany(s, out, n, got);
    case simd::avx2: return avx2::readmany(s, out, n, got);
    case simd::sse2: return sse2::readmany(s, out, n, got);
#endif
    default: return portable::readmany(s, out, n, got);
  }
}

}  // namespace textio
