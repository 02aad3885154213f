// SPDX-License-Identifier: MIT
#include "textio/read/convert.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

namespace textio {

const double exact10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

#if defined(__cpp_lib_to_chars)

// Decimal exponent of the first nonzero digit, to tell an overflow from an
// underflow; the value is nonzero when from_chars reports a range error.
static long leadexp(const token& t) {
  const unsigned char* p = t.text;
  long e = t.nint - 1;
  for (; p < t.mend; ++p) {
    if (*p == '.') continue;
    if (*p != '0') break;
    --e;
  }
  return e + t.exp;
}

double todouble_slow(const token& t) {
  // from_chars takes no sign and no exponent letter without digits: both
  // are dropped here, the sign is applied after.
  const char* b = reinterpret_cast<const char*>(t.text);
  const char* e = reinterpret_cast<const char*>(t.hasexp ? t.end : t.mend);
  double v = 0;
  auto r = std::from_chars(b, e, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range)
    v = leadexp(t) >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return t.neg ? -v : v;
}

#else

// A C++ library without from_chars for doubles (LLVM's before 17): strtod,
// as exact in the C library of every platform we build for, on a copy of
// the same bytes, ended where the token's number does. LC_NUMERIC is never
// set, so the point is '.'. Out of range it gives infinity or the rounded
// tiny value (zero below the smallest), as the other way does.
double todouble_slow(const token& t) {
  const char* b = reinterpret_cast<const char*>(t.text);
  const char* e = reinterpret_cast<const char*>(t.hasexp ? t.end : t.mend);
  char copy[tokspan + 1];
  std::size_t n = static_cast<std::size_t>(e - b);
  std::memcpy(copy, b, n);
  copy[n] = 0;
  double v = std::strtod(copy, nullptr);
  return t.neg ? -v : v;
}

#endif

}  // namespace textio
