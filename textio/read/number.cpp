// SPDX-License-Identifier: MIT
#include "textio/read/number.h"

#include "textio/byteclass.h"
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
  s.failat = s.pos;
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

int readmany_slow(instream& s, double* out, int n, int& stored) {
  for (stored = 0; stored < n; ++stored) {
    int r = readnum_slow(s, out[stored]);
    if (r != 1) return r;
  }
  return 1;
}

// Where the reading that yielded none began. The block readers stop at its
// stop byte and keep no start, so the readings are taken again by the byte
// path's rules (the block readers give the same ones) over the bytes still
// held: from a position where a reading began, the batch's first (from, an
// offset in the file) or, when bytes were dropped since, the buffer's first
// byte, which a refill only ever leaves at a reading's start or in the white
// space after a reading.
static std::size_t failstart(const instream& s, std::int64_t from) {
  std::size_t p = from > s.offbase ? static_cast<std::size_t>(from - s.offbase) : 0;
  for (;;) {
    while (p < s.pos && isws(s.buf[p])) ++p;
    if (p >= s.pos) return s.pos;
    token t;
    int nd = scan(s.buf + p, t);
    std::size_t end = static_cast<std::size_t>(t.end - s.buf);
    if (nd == 0 || end > s.pos || (s.err && end == s.len)) return p;
    p = end;
  }
}

int readmany(instream& s, double* out, int n, int& stored) {
  const std::int64_t from = s.offbase + static_cast<std::int64_t>(s.pos);
  int r;
  switch (kernelsinuse().read) {
#if DATAFAN_X86LEVELS
    case simd::avx512: r = avx512::readmany(s, out, n, stored); break;
    case simd::avx2: r = avx2::readmany(s, out, n, stored); break;
    case simd::sse2: r = sse2::readmany(s, out, n, stored); break;
#endif
    default: r = portable::readmany(s, out, n, stored); break;
  }
  if (r == 0) s.failat = failstart(s, from);
  return r;
}

std::size_t failtext(const instream& s, char* out) {
  static const char hex[] = "0123456789ABCDEF";
  char* o = out;
  for (std::size_t i = s.failat; i < s.len && i < s.failat + failbytes && !isws(s.buf[i]); ++i) {
    unsigned char c = s.buf[i];
    if (isvisible(c)) {
      *o++ = static_cast<char>(c);
    } else {
      *o++ = '\\';
      *o++ = 'x';
      *o++ = hex[c >> 4];
      *o++ = hex[c & 15];
    }
  }
  *o = 0;
  return static_cast<std::size_t>(o - out);
}

}  // namespace textio
