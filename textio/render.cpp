// SPDX-License-Identifier: MIT
#include "textio/render.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "textio/digits.h"

namespace textio {

// Writes a '-' when neg is set, then one of four 14-byte texts, and returns the byte after them;
// no zero byte follows. A non-NaN gives INF, a clear quiet bit gives SNAN, and IND only a negative
// NaN whose payload is the quiet bit alone.
char* putspecial(char* p, bool neg, bool nan, bool quiet, bool deflt) {
  const char* t;
  if (!nan)
    t = "1.#INF000e+000";
  else if (!quiet)
    t = "1.#SNAN00e+000";
  else if (neg && deflt)
    t = "1.#IND000e+000";
  else
    t = "1.#QNAN00e+000";
  if (neg) *p++ = '-';
  std::memcpy(p, t, 14);
  return p + 14;
}

char* putd(char* p, double v) {
  std::uint64_t b = std::bit_cast<std::uint64_t>(v);
  bool neg = b >> 63;
  std::uint64_t frac = b & ((std::uint64_t{1} << 52) - 1);
  unsigned ex = static_cast<unsigned>(b >> 52) & 0x7FF;
  // With an all-ones exponent, a zero fraction is infinity and fraction bit 51 is the quiet bit.
  if (ex == 0x7FF)
    return putspecial(p, neg, frac != 0, (frac >> 51) & 1, frac == std::uint64_t{1} << 51);
  // A double that a float holds exactly takes the float path: same digits.
  float f = static_cast<float>(v);
  if (static_cast<double>(f) == v) return putf(p, f);
  return putexact(p, v);
}

}  // namespace textio
