// SPDX-License-Identifier: MIT
// The column renderer's reference and the choice of its build.
#include "textio/write/column.h"

#include "textio/platform.h"
#include "textio/simd.h"

namespace textio {

// Each text is written at its own slot, i * slotspan bytes in, and putf's returned end minus the
// slot's start is its length; the assertion that valmax fits slotspan keeps it within an unsigned
// char.
void putcol_slow(const float* v, int n, char* slots, unsigned char* len) {
  for (int i = 0; i < n; ++i) {
    char* s = slots + i * slotspan;
    len[i] = static_cast<unsigned char>(putf(s, v[i]) - s);
  }
}

// The double twin, stepping by the wider dslotspan.
void putcol_slow(const double* v, int n, char* slots, unsigned char* len) {
  for (int i = 0; i < n; ++i) {
    char* s = slots + i * dslotspan;
    len[i] = static_cast<unsigned char>(putdouble(s, v[i]) - s);
  }
}

void putcol(const float* v, int n, char* slots, unsigned char* len) {
  // Chosen again at each call from kernelsinuse(); any other choice, or a build without
  // DATAFAN_X86LEVELS, takes the portable build.
  switch (kernelsinuse().column) {
#if DATAFAN_X86LEVELS
    case simd::avx512: return avx512::putcol(v, n, slots, len);
    case simd::avx2: return avx2::putcol(v, n, slots, len);
#endif
    default: return portable::putcol(v, n, slots, len);
  }
}

}  // namespace textio
