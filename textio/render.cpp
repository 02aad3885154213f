#include "textio/render.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace textio {

static constexpr char pairs[] =
    "0001020304050607080910111213141516171819"
    "2021222324252627282930313233343536373839"
    "4041424344454647484950515253545556575859"
    "6061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

char* putdigits(char* p, unsigned q, int e) {
  // q = d0 d1..d7: the first digit, the point, then three pairs and one.
  unsigned hi = q / 10000000;
  unsigned lo = q % 10000000;
  p[0] = static_cast<char>('0' + hi);
  p[1] = '.';
  unsigned a = lo / 100000, b = lo / 1000 % 100, c = lo / 10 % 100;
  std::memcpy(p + 2, pairs + 2 * a, 2);
  std::memcpy(p + 4, pairs + 2 * b, 2);
  std::memcpy(p + 6, pairs + 2 * c, 2);
  p[8] = static_cast<char>('0' + lo % 10);
  p[9] = 'e';
  p[10] = e < 0 ? '-' : '+';
  unsigned m = static_cast<unsigned>(e < 0 ? -e : e);
  p[11] = static_cast<char>('0' + m / 100);
  std::memcpy(p + 12, pairs + 2 * (m % 100), 2);
  return p + 14;
}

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
  if (ex == 0x7FF)
    return putspecial(p, neg, frac != 0, (frac >> 51) & 1, frac == std::uint64_t{1} << 51);
  // A double that a float holds exactly takes the float path: same digits.
  float f = static_cast<float>(v);
  if (static_cast<double>(f) == v) return putf(p, f);
  return putexact(p, v);
}

char* putline(char* p, double a, double b) {
  p = putd(p, a);
  *p++ = ' ';
  p = putd(p, b);
  p[0] = '\r';
  p[1] = '\n';
  return p + 2;
}

}  // namespace textio
