// SPDX-License-Identifier: MIT
// Output line format: the rendering of values and lines, byte for byte.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "textio/write/outbuf.h"
#include "exactrender.h"
#include "textio/write/render.h"

namespace {

std::string text(double v) {
  char b[textio::valmax + 1];
  return std::string(b, textio::putd(b, v));
}

std::string textf(float f) {
  char b[textio::valmax + 1];
  return std::string(b, textio::putf(b, f));
}

// The program's float renderer (putf) is checked here; the exact double
// renderer (putd, tests/exactrender.cpp) is the oracle that the checks and
// the whole-run reference trust, and the Oracle* tests check it on the same
// tables and against glibc's digits.

struct tokenrow {
  const char* token;
  const char* want;
} const tokenrows[] = {
    {"1", "1.0000000e+000"},           {"-1", "-1.0000000e+000"},
    {"0.5", "5.0000000e-001"},         {"0.1", "1.0000000e-001"},
    {"123.456", "1.2345600e+002"},     {"3.14159265", "3.1415927e+000"},
    {"12345678.9", "1.2345679e+007"},  {"1e-6", "1.0000000e-006"},
    {"999999995904", "1.0000000e+012"}, {"9.99999999", "1.0000000e+001"},
    {"0.000244140625", "2.4414063e-004"}, {"0.0126953125", "1.2695313e-002"},
    {"1e38", "9.9999997e+037"},        {"1e-40", "9.9999461e-041"},
    {"1e-45", "1.4012985e-045"},       {"0", "0.0000000e+000"},
    {"-0", "0.0000000e+000"},          {"1e-50", "0.0000000e+000"},
    {"-1e-50", "0.0000000e+000"},      {"1e39", "1.#INF000e+000"},
    {"-1e39", "-1.#INF000e+000"},      {"16777217", "1.6777216e+007"},
    {"3.4028235e38", "3.4028235e+038"}, {"1e17", "9.9999998e+016"},
    {"1.17549435e-38", "1.1754944e-038"},
};

TEST(LineFormat, TokensStoredInSinglePrecision) {
  for (const auto& r : tokenrows) {
    float f = static_cast<float>(std::strtod(r.token, nullptr));
    EXPECT_EQ(textf(f), r.want) << r.token;
  }
}

TEST(OracleExactRender, TokensStoredInSinglePrecision) {
  for (const auto& r : tokenrows) {
    float f = static_cast<float>(std::strtod(r.token, nullptr));
    EXPECT_EQ(text(static_cast<double>(f)), r.want) << r.token;
  }
}

TEST(OracleExactRender, DoublesBeyondSinglePrecision) {
  struct row {
    double v;
    const char* want;
  } rows[] = {
      {1e100, "1.0000000e+100"},
      {1e-100, "1.0000000e-100"},
      {1.5e300, "1.5000000e+300"},
      {-1.7976931348623157e308, "-1.7976931e+308"},
      {4.9406564584124654e-324, "4.9406565e-324"},
      {0.1, "1.0000000e-001"},
      {0.3, "3.0000000e-001"},
  };
  for (const auto& r : rows) EXPECT_EQ(text(r.v), r.want) << r.v;
}

// Each pattern as a double (putd) and, in single precision (putf), the
// float with the same class bits.
struct specialrow {
  std::uint64_t d;
  std::uint32_t f;
  const char* want;
} const specialrows[] = {
    {0x7FF0000000000000, 0x7F800000, "1.#INF000e+000"},
    {0xFFF0000000000000, 0xFF800000, "-1.#INF000e+000"},
    {0x7FF8000000000000, 0x7FC00000, "1.#QNAN00e+000"},
    {0xFFF8000000000000, 0xFFC00000, "-1.#IND000e+000"},
    {0xFFF8000000000001, 0xFFC00001, "-1.#QNAN00e+000"},
    {0x7FF0000000000001, 0x7F800001, "1.#SNAN00e+000"},
    {0xFFF0000000000001, 0xFF800001, "-1.#SNAN00e+000"},
};

TEST(LineFormat, SpecialValues) {
  for (const auto& r : specialrows) EXPECT_EQ(textf(std::bit_cast<float>(r.f)), r.want) << std::hex << r.f;
}

TEST(OracleExactRender, SpecialValues) {
  for (const auto& r : specialrows) EXPECT_EQ(text(std::bit_cast<double>(r.d)), r.want) << std::hex << r.d;
}

TEST(LineFormat, WholeLines) {
  // The transfer's way: both values rendered into slots, then the line
  // from the slots.
  auto line = [](float a, float b) {
    char sa[textio::slotspan], sb[textio::slotspan];
    int na = static_cast<int>(textio::putf(sa, a) - sa);
    int nb = static_cast<int>(textio::putf(sb, b) - sb);
    char buf[textio::linemax + textio::slotspan];
    return std::string(buf, textio::putpair(buf, sa, na, sb, nb));
  };
  EXPECT_EQ(line(0.5, -2.25), "5.0000000e-001 -2.2500000e+000\r\n");
  EXPECT_EQ(line(static_cast<float>(0.001), static_cast<float>(1234.5)), "1.0000000e-003 1.2345000e+003\r\n");
  EXPECT_EQ(line(-1, -INFINITY), "-1.0000000e+000 -1.#INF000e+000\r\n");
  EXPECT_EQ(line(-1, -INFINITY).size(), 33u);
}

// The two roundings applied to glibc's exact digits: printf with enough
// precision prints every digit of a double's expansion (at most 767). With
// digits 17, the first rounding alone (the -d format).
std::string oracle(double v, std::size_t digits = 8) {
  static char b[1200];
  std::snprintf(b, sizeof b, "%.800e", std::fabs(v));
  std::string dg;
  dg += b[0];
  dg.append(b + 2, 800);
  int e = std::atoi(std::strchr(b, 'e') + 1);
  auto roundat = [&](std::size_t keep) {
    bool up = dg[keep] >= '5';
    dg.resize(keep);
    if (!up) return;
    int i = static_cast<int>(keep) - 1;
    while (i >= 0 && dg[i] == '9') dg[i--] = '0';
    if (i >= 0) {
      ++dg[i];
    } else {
      dg[0] = '1';
      ++e;
    }
  };
  roundat(17);
  dg += '0';
  roundat(digits);
  char out[32];
  std::snprintf(out, sizeof out, "%s%c.%se%c%03d", v < 0 ? "-" : "", dg[0], dg.substr(1).c_str(), e < 0 ? '-' : '+',
                std::abs(e));
  return out;
}

TEST(OracleExactRender, AnyDoubleMatchesGlibcDigits) {
  std::mt19937_64 g(99);
  for (int i = 0; i < 100000; ++i) {
    double v = std::bit_cast<double>(g());
    if (!std::isfinite(v) || v == 0) continue;
    ASSERT_EQ(text(v), oracle(v)) << std::bit_cast<std::uint64_t>(v);
  }
  // Decimal-looking doubles land next to midpoints far more often.
  for (int i = 0; i < 100000; ++i) {
    double v = static_cast<double>(g() % 1000000000) * std::pow(10.0, static_cast<int>(g() % 80) - 48);
    if (g() % 2) v = std::nextafter(v, 0.0);
    ASSERT_EQ(text(v), oracle(v)) << std::bit_cast<std::uint64_t>(v);
  }
}

// The exact renderer's 17 digits (putexact17: the -d reference of the
// whole-run model and of double_check) against the same digits.
TEST(OracleExactRender, SeventeenDigitsMatchGlibcDigits) {
  auto exact17 = [](double v) {
    char b[40];
    return std::string(b, textio::putexact17(b, v));
  };
  // An 18th digit of exactly 5 rounds up; the extremes.
  for (double v : {1000000000000000.25, 0.1, 1e23, 4.9406564584124654e-324, -1.7976931348623157e308})
    ASSERT_EQ(exact17(v), oracle(v, 17)) << v;
  std::mt19937_64 g(17);
  for (int i = 0; i < 20000; ++i) {
    double v = std::bit_cast<double>(g());
    if (!std::isfinite(v) || v == 0) continue;
    ASSERT_EQ(exact17(v), oracle(v, 17)) << std::bit_cast<std::uint64_t>(v);
  }
  for (int i = 0; i < 20000; ++i) {
    double v = static_cast<double>(g() % 1000000000000000000) * std::pow(10.0, static_cast<int>(g() % 80) - 48);
    if (g() % 2) v = std::nextafter(v, 0.0);
    ASSERT_EQ(exact17(v), oracle(v, 17)) << std::bit_cast<std::uint64_t>(v);
  }
}

}  // namespace

namespace {

std::string textd(double v) {
  char b[textio::dvalmax + 1];
  return std::string(b, textio::putdouble(b, v));
}

// Values kept in double precision (-d): 17 digits, half-up on the exact
// value, the float format's exponents and special texts.
TEST(LineFormat, DoublePrecision) {
  struct row {
    double v;
    const char* want;
  } rows[] = {
      {1, "1.0000000000000000e+000"},
      {-1, "-1.0000000000000000e+000"},
      {0.1, "1.0000000000000001e-001"},            // 0.1000000000000000055...
      {1e23, "9.9999999999999992e+022"},           // 99999999999999991611392
      {1000000000000000.25, "1.0000000000000003e+015"},  // an 18th digit of exactly 5 rounds up
      {1700000000.123456, "1.7000000001234560e+009"},
      {4.9406564584124654e-324, "4.9406564584124654e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {0.0, "0.0000000000000000e+000"},
      {-0.0, "0.0000000000000000e+000"},
      {INFINITY, "1.#INF000000000000e+000"},
      {-INFINITY, "-1.#INF000000000000e+000"},
  };
  for (const auto& r : rows) EXPECT_EQ(textd(r.v), r.want) << r.v;

  // A line of two such values, with LF alone.
  char sa[textio::dslotspan], sb[textio::dslotspan];
  int na = static_cast<int>(textio::putdouble(sa, 0.5) - sa);
  int nb = static_cast<int>(textio::putdouble(sb, -2.25) - sb);
  char buf[textio::dlinemax + textio::dslotspan];
  EXPECT_EQ(std::string(buf, textio::putpair<textio::dslotspan>(buf, sa, na, sb, nb, textio::lfonly)),
            "5.0000000000000000e-001 -2.2500000000000000e+000\n");
}

}  // namespace
