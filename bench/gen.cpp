// SPDX-License-Identifier: MIT
// Deterministic test data: rows of numbers as instruments and simulations
// write them, one named mix at a time.
//
//   gen [--mix NAME] ROWS COLS [SEED] > file
//
// The first column never decreases. The mixes (the other columns):
//   bench    plain decimals, exponents, integers and signs; every 7th
//            line ends in CR LF (the default)
//   wide     %.7e with exponents from -40 to +40
//   full     %.16e over the whole double range
//   own      datafan's own output as input: %14.7e with three-digit
//            exponents, lines ending in CR LF
//   fixed    %f with 6 to 20 decimals
//   padded   zero-padded fixed width, %018.1f and %013.4f
//   integer  integers of 1 to 12 digits
// gen --list prints the names.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static std::uint64_t state;
static std::uint64_t next() {  // xorshift64*
  state ^= state >> 12;
  state ^= state << 25;
  state ^= state >> 27;
  return state * 2685821657736338717ULL;
}

static const char* const mixes[] = {"bench", "wide", "full", "own", "fixed", "padded", "integer"};

// A value of about 1 in magnitude, either sign.
static double unit() { return static_cast<double>(next() % 2000000) / 1000000.0 - 1.0; }

// %14.7e with a three-digit exponent, as datafan writes.
static void own(double v) {
  char t[40];
  std::snprintf(t, sizeof t, "%.7e", v);
  char* e = std::strchr(t, 'e');
  int x = std::atoi(e + 1);
  *e = 0;
  std::printf("%*se%c%03d", 14 - 5, t, x < 0 ? '-' : '+', x < 0 ? -x : x);
}

int main(int argc, char** argv) {
  const char* mix = "bench";
  if (argc > 1 && std::strcmp(argv[1], "--list") == 0) {
    for (const char* m : mixes) std::puts(m);
    return 0;
  }
  if (argc > 2 && std::strcmp(argv[1], "--mix") == 0) {
    mix = argv[2];
    argc -= 2;
    argv += 2;
  }
  int kind = -1;
  for (int i = 0; i < 7; ++i)
    if (std::strcmp(mix, mixes[i]) == 0) kind = i;
  if (argc < 3 || kind < 0) {
    std::fprintf(stderr, "usage: gen [--mix NAME] ROWS COLS [SEED]; gen --list names the mixes\n");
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
    switch (kind) {
      case 1: std::printf("%.7e", t); break;
      case 2: std::printf("%.16e", t); break;
      case 3: own(t); break;
      case 5: std::printf("%018.1f", t * 1e6); break;
      case 6: std::printf("%ld", static_cast<long>(t * 1e4)); break;
      default: std::printf("%.6f", t); break;
    }
    for (int k = 1; k < cols; ++k) {
      std::uint64_t x = next();
      switch (kind) {
        case 0: {
          double v = static_cast<double>(x % 2000000) / 1000.0 - 1000.0;
          switch ((x >> 32) % 5) {
            case 0: std::printf(" %.4f", v); break;
            case 1: std::printf(" %.6e", v * 1e-3); break;
            case 2: std::printf(" %ld", static_cast<long>(v)); break;
            case 3: std::printf(" %+.3E", v * 1e5); break;
            default: std::printf("  %.8g", v / 7.0); break;
          }
          break;
        }
        case 1: std::printf(" %.7e", unit() * std::pow(10.0, static_cast<int>(x >> 40) % 81 - 40)); break;
        case 2: {
          // Any finite double: the exponent field uniform, the sign random.
          std::uint64_t b = (next() & 0x800FFFFFFFFFFFFFULL) | ((x >> 8) % 0x7FF) << 52;
          std::printf(" %.16e", std::bit_cast<double>(b));
          break;
        }
        case 3: std::printf(" "), own(unit() * std::pow(10.0, static_cast<int>(x >> 40) % 61 - 30)); break;
        case 4: std::printf(" %.*f", 6 + static_cast<int>((x >> 32) % 15), unit() * 1000.0); break;
        case 5: std::printf(k % 2 ? " %013.4f" : " %018.1f", unit() * (k % 2 ? 1e6 : 1e14)); break;
        case 6: std::printf(" %lld", static_cast<long long>((x >> 24) % 1000000000000ULL) - 500000000000LL); break;
      }
    }
    std::fputs(kind == 3 || (kind == 0 && r % 7 == 6) ? "\r\n" : "\n", stdout);
  }
  return 0;
}
