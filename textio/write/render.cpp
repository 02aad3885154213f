// SPDX-License-Identifier: MIT
#include "textio/write/render.h"

#include <cstring>

#include "textio/write/format.h"

namespace textio {

// Infinity and not-a-number texts: a NaN with its quiet bit clear gets SNAN, only a negative
// default NaN gets IND, and any other NaN gets QNAN.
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
  // Any sign comes before the 14-byte text, so the result is 14 or 15 bytes.
  if (neg) *p++ = '-';
  std::memcpy(p, t, 14);
  return p + 14;
}

}  // namespace textio
