// SPDX-License-Identifier: MIT
// Deterministic test data: rows of numbers in mixed notations.
//
//   gen ROWS COLS [SEED] > file
//
// The first column never decreases; the others mix plain decimals,
// exponents, integers and signs. Every 7th line ends in CR LF.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

static std::uint64_t state;
static std::uint64_t next() {  // xorshift64*
  state ^= state >> 12;
  state ^= state << 25;
  state ^= state >> 27;
  return state * 2685821657736338717ULL;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: gen ROWS COLS [SEED]\n");
    return 2;
  }
  long rows = std::atol(argv[1]);
  int cols = std::atoi(argv[2]);
  state = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 88172645463325252ULL;
  static char buf[1 << 16];
  std::setvbuf(stdout, buf, _IOFBF, sizeof buf);
  double t = 0;
  for (long r = 0; r < rows; ++r) {
    t += (next() % 1000) * 1e-4;
    std::printf("%.6f", t);
    for (int k = 1; k < cols; ++k) {
      std::uint64_t x = next();
      double v = static_cast<double>(x % 2000000) / 1000.0 - 1000.0;
      switch ((x >> 32) % 5) {
        case 0: std::printf(" %.4f", v); break;
        case 1: std::printf(" %.6e", v * 1e-3); break;
        case 2: std::printf(" %ld", static_cast<long>(v)); break;
        case 3: std::printf(" %+.3E", v * 1e5); break;
        default: std::printf("  %.8g", v / 7.0); break;
      }
    }
    std::fputs(r % 7 == 6 ? "\r\n" : "\n", stdout);
  }
  return 0;
}
