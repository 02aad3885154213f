// SPDX-License-Identifier: MIT
// Arbitrary bytes through number reading, reading after reading, against
// the whole-run reference's reader: the grammar a byte at a time, its
// tokens converted by strtod.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/memfile.h"
#include "fuzz/shapes.h"
#include "reference.h"
#include "textio/read/number.h"
#include "textio/simd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  int fd = memfile(data, size);
  if (fd < 0) return 0;
  static textio::instream s;  // owns its buffer: too large for the stack
  textio::inopen(s, fd);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ref::reader m{bytes};
  // One reading a call, or batches whose size the input's first byte sets;
  // the level is the run's (fuzz/shapes.h).
  int each = size ? data[0] % 33 : 0;
  static double vals[32];
  for (;;) {
    std::size_t before = m.pos;
    int n = each ? each : 1, stored = 0, res;
    if (each) {
      res = textio::readmany(s, vals, n, stored);
    } else {
      res = textio::readnum(s, vals[0]);
      stored = res == 1;
    }
    // The model's readings up to the first that yields no number.
    int want = 1, k = 0;
    double ref;
    while (k < n && (want = m.read(ref)) == 1) {
      if (k >= stored || std::memcmp(&vals[k], &ref, sizeof ref) != 0) std::abort();
      ++k;
    }
    if (k != stored || (k < n ? want : 1) != res) std::abort();
    // Byte offsets agree; line numbers too; a failure that takes nothing
    // stays for good.
    if (s.offbase + static_cast<std::int64_t>(s.pos) != static_cast<std::int64_t>(m.pos)) std::abort();
    if (res == 0 && textio::lineofpos(s) != m.line()) std::abort();
    if (res == -1) break;
    if (res == 0 && m.pos == before) {
      std::size_t at = m.pos;
      double v;
      if (textio::readnum(s, v) != 0 || m.read(v) != 0 || m.pos != at) std::abort();
      break;
    }
  }
  close(fd);
  return 0;
}
