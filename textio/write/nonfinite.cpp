// SPDX-License-Identifier: MIT
#include "textio/write/nonfinite.h"

#include <cstring>

namespace textio {

char* putspecial(char* p, bool neg, bool nan, bool quiet, bool deflt, int width) {
  // A negative quiet default NaN reads #IND; any other quiet NaN, negative or not, reads #QNAN.
  const char* t = !nan ? "#INF" : !quiet ? "#SNAN" : neg && deflt ? "#IND" : "#QNAN";
  std::size_t n = std::strlen(t);
  if (neg) *p++ = '-';
  *p++ = '1';
  *p++ = '.';
  std::memcpy(p, t, n);
  // Zeros fill the name out to width characters: #INF at the default width of 7 gets three.
  std::memset(p + n, '0', static_cast<std::size_t>(width) - n);
  p += width;
  std::memcpy(p, "e+000", 5);
  return p + 5;
}

}  // namespace textio
