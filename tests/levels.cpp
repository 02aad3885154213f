// SPDX-License-Identifier: MIT
// The instruction-set level a test program runs at: DATAFAN_SIMD, as CTest
// sets it for each run of a suite. In-process tests use it through the
// cap; the executable that end-to-end tests start reads it itself. A
// level whose reader or column renderer this processor cannot run skips
// every test, so that CTest reports a skip rather than a pass of some
// lower level.
#include <gtest/gtest.h>

#include <cstdlib>

#include "levelruns.h"
#include "textio/simd.h"

namespace {

class level : public testing::Environment {
  void SetUp() override {
    const char* name = std::getenv("DATAFAN_SIMD");
    if (!name) return;
    textio::simd l;
    ASSERT_TRUE(textio::simdparse(name, l)) << "DATAFAN_SIMD=" << name;
    // GoogleTest counts the tests of a skipped environment as passed:
    // CTest finds the skip by this text (tests/CMakeLists.txt).
    if (!e2e::levelruns(l)) GTEST_SKIP() << "this processor does not run level " << name;
    textio::simdcap(l);
  }
};

[[maybe_unused]] testing::Environment* const registered = testing::AddGlobalTestEnvironment(new level);

}  // namespace
