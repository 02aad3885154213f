// SPDX-License-Identifier: MIT
// Nanoseconds per rendered value: datafan's float paths and general path
// against snprintf("%14.7e") and std::to_chars; the column renderer in
// pieces of 512 values, as the transfer renders them, in each build.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "exactrender.h"
#include "cputime.h"
#include "textio/write/render.h"
#include "textio/simd.h"
#include "textio/write/column.h"

// Best of 7 passes over the values: the machine's noise only adds time.
template <class F>
static double nsper(const std::vector<float>& v, F f) {
  char buf[64];
  unsigned sink = 0;
  double best = 1e30;
  for (int rep = 0; rep < 7; ++rep) {
    double t0 = cpunanos();
    for (float x : v) sink += static_cast<unsigned>(f(buf, x) - buf) + static_cast<unsigned char>(buf[3]);
    double ns = cpunanos() - t0;
    best = std::min(best, ns / static_cast<double>(v.size()));
  }
  if (sink == 42) std::puts("");
  return best;
}

// The same for the column renderer, 512 values a call into one piece. Not
// inlined: in main it changed the code around the loops above, and putf's
// figure with it (14.5 ns a value instead of 7.5).
[[gnu::noinline]] static double colper(const std::vector<float>& v,
                                       void (*putcol)(const float*, int, char*, unsigned char*)) {
  static char slots[512 * textio::slotspan];
  static unsigned char len[512];
  unsigned sink = 0;
  double best = 1e30;
  for (int rep = 0; rep < 7; ++rep) {
    double t0 = cpunanos();
    for (std::size_t i = 0; i + 512 <= v.size(); i += 512) {
      putcol(v.data() + i, 512, slots, len);
      sink += len[0] + static_cast<unsigned char>(slots[3]);
    }
    double ns = cpunanos() - t0;
    best = std::min(best, ns / static_cast<double>(v.size()));
  }
  if (sink == 42) std::puts("");
  return best;
}

// The same for the double column renderer (-d).
[[gnu::noinline]] static double dcolper(const std::vector<double>& v) {
  static char slots[512 * textio::dslotspan];
  static unsigned char len[512];
  unsigned sink = 0;
  double best = 1e30;
  for (int rep = 0; rep < 5; ++rep) {
    double t0 = cpunanos();
    for (std::size_t i = 0; i + 512 <= v.size(); i += 512) {
      textio::putcol(v.data() + i, 512, slots, len);
      sink += len[0] + static_cast<unsigned char>(slots[3]);
    }
    double ns = cpunanos() - t0;
    best = std::min(best, ns / static_cast<double>(v.size()));
  }
  if (sink == 1) std::printf(" ");
  return best;
}

int main() {
  std::vector<float> v(1 << 20);
  std::vector<double> dv(v.size());
  std::uint64_t s = 12345;
  for (auto& x : v) {  // data-like values: a few digits, exponents -3 to 5
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    double m = static_cast<double>(s >> 40) / static_cast<double>(1 << 24);
    int e = static_cast<int>((s >> 20) % 9) - 3;
    double p = 1;
    for (int i = 0; i < (e < 0 ? -e : e); ++i) p *= 10;
    x = static_cast<float>((s & 1 ? -1 : 1) * (e < 0 ? m / p : m * p));
    dv[&x - v.data()] = (s & 1 ? -1 : 1) * (e < 0 ? m / p : m * p);
  }
  double a = nsper(v, [](char* b, float x) { return textio::putf(b, x); });
  double i = nsper(v, [](char* b, float x) { return textio::putfint(b, x); });
  double c = nsper(v, [](char* b, float x) { return textio::putexact(b, static_cast<double>(x)); });
  double d = nsper(v, [](char* b, float x) { return b + std::snprintf(b, 64, "%14.7e", static_cast<double>(x)); });
  double t = nsper(v, [](char* b, float x) { return std::to_chars(b, b + 64, x, std::chars_format::scientific, 7).ptr; });
  std::printf("putf (float path)      %6.1f ns/value\n", a);
  const textio::simd inuse = textio::kernelsinuse().column;
  for (textio::simd l : {textio::simd::avx512, textio::simd::avx2, textio::simd::none}) {
    if (!textio::columnsupported(l)) continue;
    textio::simdscope use(l);
    std::printf("putcol %-6s          %6.1f ns/value (pieces of 512)%s\n", textio::simdname(l), colper(v, textio::putcol),
                l == inuse ? ", in use" : "");
  }
  std::printf("putcol_slow            %6.1f ns/value (putf value by value, the reference)\n", colper(v, textio::putcol_slow));
  std::printf("putcol double           %6.1f ns/value (pieces of 512, -d)\n", dcolper(dv));
  std::printf("putfint (integer path) %6.1f ns/value\n", i);
  std::printf("putexact (exact path)  %6.1f ns/value\n", c);
  std::printf("snprintf(\"%%14.7e\")     %6.1f ns/value\n", d);
  std::printf("to_chars(scientific,7) %6.1f ns/value (two-digit exponents, ties to even)\n", t);
  std::printf("speed-up of putf over snprintf: %.1fx\n", d / a);
  return 0;
}
