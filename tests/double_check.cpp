// SPDX-License-Identifier: MIT
// The double renderer (-d) against the exact decimal expansion, value for
// value: the fast path as the program runs it, and again with the exact
// comparison's windows widened so that most values take that way; and the
// column renderer against the fast path, in batches.
//
//   double_check ci             the edge cases and 2,000,000 generated values
//   double_check random N [T]   N generated values (T threads, default 2)
//
// The values: every power of ten a double reaches and its neighbours, the
// extremes, the specials, values whose 18th digit is an exact 5, then a mix
// of random bit patterns (every exponent), decimals as data files hold
// them, and halves of odd significands.
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "exactrender.h"
#include "textio/write/column.h"
#include "textio/write/render.h"

namespace {

std::atomic<std::uint64_t> checked{0}, mismatches{0};

std::string reference(double v) {
  std::uint64_t b = std::bit_cast<std::uint64_t>(v);
  bool neg = b >> 63;
  std::uint64_t frac = b & ((std::uint64_t{1} << 52) - 1);
  unsigned ex = static_cast<unsigned>(b >> 52) & 0x7FF;
  std::string sign = neg ? "-" : "";
  if (ex == 0x7FF) {
    if (!frac) return sign + "1.#INF000000000000e+000";
    if (!(frac >> 51)) return sign + "1.#SNAN00000000000e+000";
    if (neg && frac == std::uint64_t{1} << 51) return "-1.#IND000000000000e+000";
    return sign + "1.#QNAN00000000000e+000";
  }
  if (ex == 0 && frac == 0) return "0.0000000000000000e+000";
  char t[40];
  return std::string(t, textio::putexact17(t, v));
}

// The column renderer (four values side by side) against putdouble value by
// value, on a batch.
void checkcol(const double* v, int n) {
  static thread_local char a[512 * textio::dslotspan], b[512 * textio::dslotspan];
  static thread_local unsigned char na[512], nb[512];
  textio::putcol(v, n, a, na);
  textio::putcol_slow(v, n, b, nb);
  for (int i = 0; i < n; ++i) {
    std::string x(a + i * textio::dslotspan, na[i]), y(b + i * textio::dslotspan, nb[i]);
    if (x != y && mismatches.fetch_add(1) < 20)
      std::printf("bits %016llx: column %s, putdouble %s\n",
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(v[i])), x.c_str(), y.c_str());
  }
}

thread_local std::vector<double> batch;

void check(double v) {
  batch.push_back(v);
  if (batch.size() == 509) {  // not a multiple of four: the tail's way too
    checkcol(batch.data(), static_cast<int>(batch.size()));
    batch.clear();
  }
  char a[40], b[40];
  std::string want = reference(v);
  std::string fast(a, textio::putdouble(a, v));
  std::string slow(b, textio::putdouble(b, v, std::uint64_t{1} << 62));
  checked.fetch_add(1, std::memory_order_relaxed);
  if (fast != want || slow != want) {
    if (mismatches.fetch_add(1) < 20)
      std::printf("bits %016llx: want %s, fast %s, exact way %s\n",
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(v)), want.c_str(), fast.c_str(),
                  slow.c_str());
  }
}

void edges() {
  for (int k = -325; k <= 309; ++k) {
    double p = std::strtod(("1e" + std::to_string(k)).c_str(), nullptr);
    double d = p;
    for (int i = 0; i < 4 && d > 0; ++i) d = std::nextafter(d, 0.0);
    for (int i = 0; i < 9; ++i, d = std::nextafter(d, INFINITY)) {
      check(d);
      check(-d);
    }
  }
  const double inf = std::numeric_limits<double>::infinity();
  for (double v : {0.0, -0.0, inf, -inf, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                   std::nextafter(std::numeric_limits<double>::min(), 0.0), std::numeric_limits<double>::max(), 1.0,
                   0.1, 1e23, 9007199254740992.0, 9007199254740993.0, 1000000000000000.25, 0.5, 1.5, 2.5})
    check(v);
  for (std::uint64_t nan : {0x7FF8000000000000ULL, 0xFFF8000000000000ULL, 0x7FF0000000000001ULL,
                            0xFFF0000000000001ULL, 0x7FFFFFFFFFFFFFFFULL, 0xFFF8000000000001ULL})
    check(std::bit_cast<double>(nan));
  // Every binade's first and last doubles.
  for (std::uint64_t ex = 0; ex < 0x7FF; ++ex) {
    check(std::bit_cast<double>(ex << 52));
    check(std::bit_cast<double>((ex << 52) | ((std::uint64_t{1} << 52) - 1)));
  }
}

std::uint64_t next(std::uint64_t& s) {  // xorshift64*
  s ^= s >> 12;
  s ^= s << 25;
  s ^= s >> 27;
  return s * 2685821657736338717ULL;
}

// One generated value of four kinds in turn.
double generated(std::uint64_t& s, std::uint64_t i) {
  std::uint64_t x = next(s);
  switch (i % 4) {
    case 0: return std::bit_cast<double>(x);  // any bit pattern
    case 1: {  // a decimal of 1 to 19 digits, exponent -30 to 30
      char t[64];
      int digits = 1 + static_cast<int>(x % 19);
      std::uint64_t m = next(s) % 10000000000000000000ULL;
      std::snprintf(t, sizeof t, "%.*llue%d", digits, static_cast<unsigned long long>(m), static_cast<int>((x >> 8) % 61) - 30);
      return std::strtod(t, nullptr);
    }
    case 2: {  // an odd significand over a small power of two: 18th digit 5 often
      std::uint64_t m = (x | 1) & ((std::uint64_t{1} << 53) - 1);
      return std::ldexp(static_cast<double>(m), -static_cast<int>(1 + (x >> 56) % 12));
    }
    default: {  // a time stamp with a fraction
      return 1.7e9 + static_cast<double>(x % 100000000000ULL) * 1e-6;
    }
  }
}

void randomrun(std::uint64_t n, int threads) {
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([=] {
      std::uint64_t s = 0x9E3779B97F4A7C15ULL * (t + 1);
      for (std::uint64_t i = t; i < n; i += threads) check(generated(s, i));
      checkcol(batch.data(), static_cast<int>(batch.size()));
      batch.clear();
    });
  for (auto& th : pool) th.join();
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "ci";
  edges();
  checkcol(batch.data(), static_cast<int>(batch.size()));
  batch.clear();
  if (mode == "ci") {
    randomrun(2000000, 1);
  } else if (mode == "random" && argc > 2) {
    randomrun(std::strtoull(argv[2], nullptr, 10), argc > 3 ? std::atoi(argv[3]) : 2);
  } else {
    std::fprintf(stderr, "usage: double_check [ci | random N [THREADS]]\n");
    return 2;
  }
  std::printf("%llu values checked, %llu mismatches\n", static_cast<unsigned long long>(checked.load()),
              static_cast<unsigned long long>(mismatches.load()));
  return mismatches ? 1 : 0;
}
