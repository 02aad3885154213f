// SPDX-License-Identifier: MIT
// Every single-precision bit pattern through both float paths, checked
// against the exact general path on the same value.
//
//   render_check all   all 2^32 patterns, on two threads
//   render_check ci    every 4099th pattern, the neighbours of every power
//                      of ten, every float whose 9th digit is an exact 5,
//                      and the specials
//   render_check col   all 2^32 patterns through the column renderer alone,
//                      against putf (which the modes above check)
//   render_check colci the ci patterns through the column renderer alone
//
// Every pattern checked also goes through the column renderer, in batches,
// where one runs at the level in use (DATAFAN_SIMD caps it). The column
// modes exit with status 77, a skip, where none does: they never pass
// without running it.
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "exactrender.h"
#include "textio/write/render.h"
#include "textio/simd.h"
#include "textio/write/column.h"

namespace {

std::atomic<std::uint64_t> checked{0}, mismatches{0};
bool floats = true;    // check the float paths

// Reference text: the value widened by hand (no hardware quieting of
// signalling NaNs), then the exact path for finite nonzero values.
int reference(char* b, std::uint32_t bits) {
  bool neg = bits >> 31;
  unsigned ex = (bits >> 23) & 0xFF;
  std::uint64_t frac = bits & 0x7FFFFF;
  if (ex == 0xFF) {
    std::uint64_t d = (std::uint64_t{neg} << 63) | (std::uint64_t{0x7FF} << 52) | (frac << 29);
    return static_cast<int>(textio::putd(b, std::bit_cast<double>(d)) - b);
  }
  if (ex == 0 && frac == 0) {
    std::memcpy(b, "0.0000000e+000", 14);
    return 14;
  }
  return static_cast<int>(textio::putexact(b, static_cast<double>(std::bit_cast<float>(bits))) - b);
}

// The column renderer against the value-by-value way, on a batch.
void checkcol(const float* v, int n) {
  static thread_local char a[4096 * textio::slotspan], b[4096 * textio::slotspan];
  static thread_local unsigned char na[4096], nb[4096];
  textio::putcol(v, n, a, na);
  textio::putcol_slow(v, n, b, nb);
  for (int i = 0; i < n; ++i) {
    const char* x = a + i * textio::slotspan;
    const char* y = b + i * textio::slotspan;
    if (na[i] != nb[i] || std::memcmp(x, y, nb[i]) != 0) {
      if (mismatches.fetch_add(1) < 20)
        std::printf("mismatch %08X: putcol %.*s putf %.*s\n", std::bit_cast<std::uint32_t>(v[i]), na[i], x, nb[i], y);
    }
  }
}

// Patterns collected for the column renderer: batches of 4096, and of
// every length below 16 for the partial steps.
struct batch {
  float v[4096];
  int n = 0, cut = 1;
  void add(std::uint32_t bits) {
    v[n++] = std::bit_cast<float>(bits);
    if (n == 4096) flush();
  }
  void flush() {
    for (int i = 0; i < n;) {  // 4096, or pieces of 1 to 15 now and then
      int k = n - i < 16 || cut % 7 ? n - i : 1 + cut % 15;
      checkcol(v + i, k);
      i += k;
      ++cut;
    }
    n = 0;
  }
  ~batch() { flush(); }
};
thread_local batch col;

// Both float paths: the product path and the integer path it falls back on.
void check(std::uint32_t bits) {
  col.add(bits);
  if (!floats) {
    checked.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  char a[32], b[32], r[32];
  float f = std::bit_cast<float>(bits);
  int na = static_cast<int>(textio::putf(a, f) - a);
  int nb = static_cast<int>(textio::putfint(b, f) - b);
  int nr = reference(r, bits);
  checked.fetch_add(1, std::memory_order_relaxed);
  if (na != nr || std::memcmp(a, r, na) != 0 || nb != nr || std::memcmp(b, r, nb) != 0) {
    if (mismatches.fetch_add(1) < 20)
      std::printf("mismatch %08X: putf %.*s putfint %.*s exact %.*s\n", bits, na, a, nb, b, nr, r);
  }
}

void range(std::uint64_t from, std::uint64_t to, std::uint64_t step) {
  for (std::uint64_t b = from; b < to; b += step) check(static_cast<std::uint32_t>(b));
}

void subset() {
  range(0, std::uint64_t{1} << 32, 4099);
  // Around each power of ten: the carries into a new first digit.
  for (int k = -46; k <= 39; ++k) {
    float p = std::strtof(("1e" + std::to_string(k)).c_str(), nullptr);
    std::uint32_t b = std::bit_cast<std::uint32_t>(p);
    for (std::uint32_t d = b > 300 ? b - 300 : 0; d < b + 300 && d < 0x7F800000; ++d) {
      check(d);
      check(d | 0x80000000u);
    }
  }
  // a / 2^j with exactly nine digits, the last a 5: the halves that round up.
  for (int j = 1; j <= 12; ++j) {
    std::uint64_t p5 = 1;
    for (int i = 0; i < j; ++i) p5 *= 5;
    for (std::uint64_t a = 1; a < (1u << 24); a += 2) {
      std::uint64_t n = a * p5;
      if (n < 100000000 || n >= 1000000000) continue;
      check(std::bit_cast<std::uint32_t>(static_cast<float>(static_cast<double>(a) / static_cast<double>(1u << j))));
    }
  }
  // The floats within 2^-24 of a tie on the 9th digit, though not on it
  // (the column renderer's product is that far off at most): the `col`
  // sweep with the window around one half narrowed to 2^-41 finds exactly
  // these, each with both signs.
  for (std::uint32_t b : {0x06779A70u, 0x081AC086u, 0x0D6592A7u, 0x0F40247Du, 0x1BE7C6EAu, 0x1FDC84C4u,
                          0x670442D3u, 0x70270C00u, 0x70FA9200u, 0x71D0CF00u, 0x729C9B40u, 0x73828160u,
                          0x7443C210u, 0x752321B8u, 0x75F4B294u, 0x76CBEA26u, 0x7CEAB58Bu, 0x7D6AB58Bu}) {
    check(b);
    check(b | 0x80000000u);
  }
  // Infinities, NaNs of every kind, zeros, subnormals at both ends.
  for (std::uint32_t f : {0u, 1u, 2u, 0x3FFFFFu, 0x400000u, 0x400001u, 0x7FFFFFu})
    for (std::uint32_t top : {0x00000000u, 0x80000000u, 0x7F800000u, 0xFF800000u}) check(top | f);
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "ci";
  if (const char* name = std::getenv("DATAFAN_SIMD")) {
    textio::simd l;
    if (!textio::simdparse(name, l)) {
      std::printf("DATAFAN_SIMD=%s is not a level\n", name);
      return 2;
    }
    textio::simdcap(l);
    // A level's column check where that build cannot run would check
    // another one: a skip, not a pass.
    if ((mode == "col" || mode == "colci") && textio::kernelsinuse().column != l) {
      std::printf("SKIPPED: no %s column renderer runs here\n", name);
      return 77;
    }
  }
  std::printf("column renderer: %s\n", textio::simdname(textio::kernelsinuse().column));
  if (mode == "col" || mode == "colci") floats = false;
  auto t0 = std::chrono::steady_clock::now();
  if (mode == "all") {
    std::thread t([] { range(1, std::uint64_t{1} << 32, 2); });
    range(0, std::uint64_t{1} << 32, 2);
    t.join();
  } else if (mode == "col") {
    auto cols = [](std::uint64_t from, std::uint64_t to) {
      batch b;
      for (std::uint64_t x = from; x < to; ++x) b.add(static_cast<std::uint32_t>(x));
      checked.fetch_add(to - from);  // b's last batch is checked as it goes out of scope
    };
    std::thread t(cols, std::uint64_t{1} << 31, std::uint64_t{1} << 32);
    cols(0, std::uint64_t{1} << 31);
    t.join();
  } else {
    subset();
    col.flush();
  }
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("%llu patterns checked, %llu mismatches, %.1f s\n", static_cast<unsigned long long>(checked.load()),
              static_cast<unsigned long long>(mismatches.load()), s);
  return mismatches.load() ? 1 : 0;
}
