// SPDX-License-Identifier: MIT
#include "textio/simd.h"

#include <cstring>
#include <initializer_list>

#include "textio/platform.h"

namespace textio {

namespace {

struct features {
  bool read[4];    // reader builds this processor runs, by level
  bool column[4];  // column renderer builds
};

// The compiler's check reads CPUID and, for AVX and AVX-512, the XCR0
// register: a feature counts only where the operating system saves its
// registers, so a level it reports can run.
features detect() {
  features f{};
  f.read[static_cast<int>(simd::none)] = f.column[static_cast<int>(simd::none)] = true;
#if DATAFAN_X86LEVELS
  __builtin_cpu_init();
#define has(x) (__builtin_cpu_supports(x) != 0)
  bool avx2 = has("avx2") && has("bmi") && has("bmi2") && has("popcnt") && has("sse4.1") && has("ssse3");
  bool avx512 = avx2 && has("avx512f") && has("avx512bw") && has("avx512vl") && has("avx512dq");
  f.read[static_cast<int>(simd::sse2)] = true;
  f.read[static_cast<int>(simd::avx2)] = avx2;
  f.read[static_cast<int>(simd::avx512)] =
      avx512 && has("avx512vbmi") && has("avx512vbmi2") && has("avx512bitalg");
  f.column[static_cast<int>(simd::avx2)] = avx2;
  f.column[static_cast<int>(simd::avx512)] = avx512 && has("avx512ifma");
#undef has
#endif
  return f;
}

// The processor's features, detected at the first call (start-up: the cap
// is set before any reading) and never again.
const features& have() {
  static const features f = detect();
  return f;
}

simd highest(const bool* runs, simd cap) {
  int l = static_cast<int>(cap);
  while (l > 0 && !runs[l]) --l;
  return static_cast<simd>(l);
}

// The one setting of the run: the highest levels until simdcap() caps them
// before any reading, or a test's scope does.
kernels& inuse() {
  static kernels k = kernelsforcap(simd::avx512);
  return k;
}

}  // namespace

const char* simdname(simd l) {
  switch (l) {
    case simd::none: return "none";
    case simd::sse2: return "sse2";
    case simd::avx2: return "avx2";
    case simd::avx512: return "avx512";
  }
  return "?";
}

bool simdparse(const char* name, simd& l) {
  for (simd x : {simd::none, simd::sse2, simd::avx2, simd::avx512})
    if (std::strcmp(name, simdname(x)) == 0) {
      l = x;
      return true;
    }
  return false;
}

kernels kernelsforcap(simd cap) { return {highest(have().read, cap), highest(have().column, cap)}; }
kernels kernelsinuse() { return inuse(); }
void simdcap(simd cap) { inuse() = kernelsforcap(cap); }
bool readersupported(simd l) { return have().read[static_cast<int>(l)]; }
bool columnsupported(simd l) { return have().column[static_cast<int>(l)]; }

simdscope::simdscope(simd cap) : before_(inuse()) { inuse() = kernelsforcap(cap); }
simdscope::~simdscope() { inuse() = before_; }

}  // namespace textio
