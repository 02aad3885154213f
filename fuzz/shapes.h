// SPDX-License-Identifier: MIT
// What the number fuzzers share: the level, fixed for the whole run by
// DATAFAN_SIMD (CI runs each fuzzer at each level in turn), and a mutator
// that writes number tokens of every shape and printf's output into the
// input, so that a minute reaches the shapes at the readers' limits (16
// bytes, 2^53, 10^19, 10^22) that byte mutations seldom build. Include it
// in one source of a fuzzer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "numbergen.h"
#include "textio/simd.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxsize);

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* name = std::getenv("DATAFAN_SIMD")) {
    textio::simd l;
    if (!textio::simdparse(name, l) || !textio::readersupported(l)) {
      std::printf("DATAFAN_SIMD=%s: no such level runs here\n", name);
      std::exit(2);
    }
    textio::simdcap(l);
  }
  std::printf("level: %s\n", textio::simdname(textio::kernelsinuse().read));
  return 0;
}

// Half the time libFuzzer's own mutation; else a token (a shape of up to
// 40 bytes, or printed), blanks or not after it, written over the input at
// a random place or put in there.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxsize,
                                               unsigned seed) {
  std::mt19937_64 g(seed);
  if (g() % 2 || size == 0) return LLVMFuzzerMutate(data, size, maxsize);
  std::string t;
  if (g() % 2) {
    numgen::shape s = numgen::anyshape(g, 40);
    t = numgen::shaped(g, s, static_cast<int>(g() % numgen::digitkinds), static_cast<int>(g() % numgen::expkinds),
                       "eE"[g() % 2]);
  } else {
    t = numgen::printed(g);
  }
  if (g() % 3 == 0) t += std::string(g() % 40, ' ');
  t += numgen::separator(g);
  std::string d(reinterpret_cast<const char*>(data), size);
  std::size_t at = g() % (size + 1);
  if (g() % 2)
    d.replace(at, std::min(t.size(), size - at), t);
  else
    d.insert(at, t);
  if (d.size() > maxsize) d.resize(maxsize);
  std::memcpy(data, d.data(), d.size());
  return d.size();
}
