// SPDX-License-Identifier: MIT
// Arbitrary doubles through value rendering: the exact shape, and a text
// that reads back within half a unit of the 8th digit (plus the excess that
// the 17-digit pre-rounding allows).
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exactrender.h"
#include "textio/write/render.h"

static bool shape(const char* p, int n) {
  int i = 0;
  if (n == 15) {
    if (p[0] != '-') return false;
    i = 1;
  } else if (n != 14) {
    return false;
  }
  auto d = [&](int k) { return p[i + k] >= '0' && p[i + k] <= '9'; };
  for (const char* sp : {"1.#INF000e+000", "1.#IND000e+000", "1.#QNAN00e+000", "1.#SNAN00e+000"})
    if (std::memcmp(p + i, sp, 14) == 0) return true;
  if (!d(0) || p[i + 1] != '.' || p[i + 9] != 'e' || (p[i + 10] != '+' && p[i + 10] != '-')) return false;
  for (int k = 2; k < 9; ++k)
    if (!d(k)) return false;
  return d(11) && d(12) && d(13);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  std::uint64_t b;
  std::memcpy(&b, data, 8);
  double v = std::bit_cast<double>(b);
  char t[32];
  int n = static_cast<int>(textio::putd(t, v) - t);
  if (!shape(t, n)) std::abort();
  t[n] = 0;
  if (std::isnan(v)) {
    if (!std::strchr(t, '#')) std::abort();
  } else if (std::isinf(v)) {
    if (std::strcmp(t + (v < 0), "1.#INF000e+000") != 0 || (v < 0) != (t[0] == '-')) std::abort();
  } else if (v == 0) {
    if (std::strcmp(t, "0.0000000e+000") != 0) std::abort();
  } else {
    long double back = std::strtold(t, nullptr);
    int e = std::atoi(t + n - 4);
    long double tol = 0.5L * std::pow(10.0L, e - 7) + 0.5L * std::pow(10.0L, e - 16);
    if (std::fabs(back - static_cast<long double>(v)) > tol * (1 + 1e-15L)) std::abort();
    if (back == 0 || (back < 0) != (v < 0)) std::abort();
  }
  // A value that a float holds renders alike on the float path.
  float f = static_cast<float>(v);
  if (!std::isnan(v) && static_cast<double>(f) == v) {
    char u[32];
    int m = static_cast<int>(textio::putf(u, f) - u);
    if (m != n || std::memcmp(u, t, n) != 0) std::abort();
  }
  return 0;
}
