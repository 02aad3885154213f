// SPDX-License-Identifier: MIT
// Instruction-set levels and the kernels in use.
//
// The reader's block scanner and the column renderer each come in builds
// for several levels (textio/read/block_*.cpp, textio/write/column_*.cpp).
// The processor's features are detected once; a cap, the highest level a
// run may use (DATAFAN_SIMD), then chooses each kernel independently: the
// highest build at or below the cap that the processor runs. Every build
// gives the same bytes; only the speed differs.
#pragma once

namespace textio {

enum class simd { none, sse2, avx2, avx512 };

const char* simdname(simd l);

// "avx512", "avx2", "sse2" or "none" into l; false for any other name.
bool simdparse(const char* name, simd& l);

// The levels of the kernels in use. The reader's and the column renderer's
// none are their portable builds, in plain 64-bit integers.
struct kernels {
  simd read;
  simd column;
};

// What a cap would choose on this processor.
kernels kernelsforcap(simd cap);

// The kernels in use: kernelsforcap(the cap), by default the highest level.
kernels kernelsinuse();

// Sets the cap for the run; called once, before any reading.
void simdcap(simd cap);

// Whether this processor (and build) runs level l of the reader, and of
// the column renderer: a test of a level that cannot run here is skipped.
bool readersupported(simd l);
bool columnsupported(simd l);

// For tests: the cap for the scope's lifetime, then the one before.
class simdscope {
 public:
  explicit simdscope(simd cap);
  ~simdscope();
  simdscope(const simdscope&) = delete;
  simdscope& operator=(const simdscope&) = delete;

 private:
  kernels before_;
};

}  // namespace textio
