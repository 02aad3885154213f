// SPDX-License-Identifier: MIT
#include "textio/read/instream.h"

#include <algorithm>
#include <cstring>

#include "textio/read/swar.h"
#include "textio/system/system.h"

namespace textio {

static void settail(instream& s) { s.buf[s.len] = 0; }

void inopen(instream& s, int fd) {
  s.fd = fd;
  s.pos = s.len = 0;
  s.eof = s.err = false;
  s.dropped = false;
  s.failat = 0;
  s.lfbase = 0;
  s.crlast = false;
  s.offbase = 0;
  settail(s);
}

// Line ends in n bytes at p: LF, CR LF and a lone CR each end a line, so
// a line end is every CR and every LF that no CR comes right before (crlast:
// the byte before p is a CR). Every byte that leaves the buffer passes here
// once, so it is counted 16 bytes a step with SSE2, each byte beside the
// one before it (one load more, at p + i - 1): byte counters (at most 255
// steps, so they cannot wrap) summed by SAD into the total.
static std::int64_t countends(const unsigned char* p, std::size_t n, bool crlast) {
  if (n == 0) return 0;
  std::int64_t c = p[0] == '\r' || (p[0] == '\n' && !crlast);
  std::size_t i = 1;
#if DATAFAN_SSE2
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  while (i + 16 <= n) {
    __m128i acc = _mm_setzero_si128();
    for (std::size_t k = std::min<std::size_t>((n - i) / 16, 255); k > 0; --k, i += 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
      __m128i end = _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_andnot_si128(_mm_cmpeq_epi8(before, cr), _mm_cmpeq_epi8(v, lf)));
      acc = _mm_sub_epi8(acc, end);
    }
    __m128i sum = _mm_sad_epu8(acc, _mm_setzero_si128());
    c += _mm_cvtsi128_si64(sum) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sum, sum));
  }
#else
  // Eight bytes a step: a line end's byte becomes 1 (its class bit,
  // textio/read/swar.h, moved down), summed in byte counters that 255
  // steps cannot wrap, then folded by pairs and one multiply.
  while (i + 8 <= n) {
    std::uint64_t acc = 0;
    for (std::size_t k = std::min<std::size_t>((n - i) / 8, 255); k > 0; --k, i += 8) {
      swar::word7 v = swar::split7(swar::load8(p + i)), before = swar::split7(swar::load8(p + i - 1));
      acc += (swar::byteis(v, '\r') | (swar::byteis(v, '\n') & ~swar::byteis(before, '\r'))) >> 7;
    }
    acc = (acc & 0x00FF00FF00FF00FFULL) + ((acc >> 8) & 0x00FF00FF00FF00FFULL);
    c += static_cast<std::int64_t>((acc * 0x0001000100010001ULL) >> 48);
  }
#endif
  for (; i < n; ++i) c += p[i] == '\r' || (p[i] == '\n' && p[i - 1] != '\r');
  return c;
}

// Moves the unread tail to the front. The dropped bytes are gone for good,
// so their line ends are counted now and the start of the file is lost.
static void compact(instream& s) {
  s.lfbase += countends(s.buf, s.pos, s.crlast);
  if (s.pos > 0) s.crlast = s.buf[s.pos - 1] == '\r';
  s.offbase += static_cast<std::int64_t>(s.pos);
  std::memmove(s.buf, s.buf + s.pos, s.len - s.pos);
  s.len -= s.pos;
  s.pos = 0;
  s.dropped = true;
  settail(s);  // the read below may bring nothing
}

bool infill(instream& s) {
  DF_ASSERT(s.ok());
  if (s.eof) return false;
  // While the buffer holds the file's start, reads fill it to its last
  // byte before the start is given up: a rewind replays it then, and a
  // pipe cannot seek. After that, a read has room for inminread at least.
  if (s.len + (s.dropped ? inminread : 1) > incap) compact(s);
  DF_ASSERT(s.len + (s.dropped ? inminread : 1) <= incap);
  long n = sys::readsome(s.fd, s.buf + s.len, incap - s.len);
  if (n <= 0) {
    s.eof = true;
    s.err = n < 0;
    DF_ASSERT(s.ok());
    return false;
  }
  s.len += static_cast<std::size_t>(n);
  settail(s);
  DF_ASSERT(s.ok());
  return true;
}

void inensure(instream& s, std::size_t n) {
  while (s.pos + n > s.len && infill(s)) {
  }
}

bool inrewind(instream& s) {
  DF_ASSERT(s.ok());
  if (!s.dropped) {
    s.pos = 0;
    return true;
  }
  if (!sys::seekstart(s.fd)) return false;
  inopen(s, s.fd);
  return true;
}

std::int64_t lineofpos(const instream& s) { return 1 + s.lfbase + countends(s.buf, s.pos, s.crlast); }

}  // namespace textio
