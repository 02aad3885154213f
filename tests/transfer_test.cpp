// SPDX-License-Identifier: MIT
// Detection and block transfer on a stream whose reads fail: the failure is
// no clean end. The block transfer's output files in every build of the
// renderer, against the whole-run reference.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "reference.h"
#include "files.h"
#include "textio/read/number.h"
#include "textio/simd.h"
#include "textio/write/column.h"

#include "split/detect.h"
#include "split/state.h"
#include "split/transfer.h"

namespace {

TEST(Transfer, ReadErrorIsReported) {
  // A file open for writing only: every read of it fails.
  e2e::tempfile unreadable, out;
  int fd = unreadable.create();
  ASSERT_GE(fd, 0);
  int ofd = out.create();
  ASSERT_GE(ofd, 0);
  textio::inopen(split::in, fd);
  split::ncol = 2;
  split::names[0] = "unreadable";
  split::outfd[1] = ofd;
  testing::internal::CaptureStdout();
  int status = split::transfer();
  std::fflush(stdout);
  std::string console = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(console, "\n 0 \n MM=100000  ncol=2 \n iflag=999 \n Failed to read file: unreadable \n");
  EXPECT_EQ(e2e::slurp(out.path), "");
  EXPECT_EQ(split::outfd[1], -1);  // closed after its last write
  textio::sys::closefile(fd);
}

// Lines built from slots rendered many at a time, or with each value
// rendered in place, as the level in use has it (CTest runs this test at
// every level): the same files. Values of every kind (zeros of both
// signs, subnormals, overflow to infinity, ties and near ties on the ninth
// digit) in rows that cross the renderer's pieces and steps.
TEST(Transfer, EveryRendererAgainstReference) {
  std::mt19937_64 g(11);
  const char* odd[] = {"0", "-0", "1e-45", "-1e-40", "3.4028235e38", "1e39", "-1e39", "1.5", "-2.5e-3",
                       "9.99999995", "123456785", "6.20382045e+29", "-2.06794015e+33", "4.65689995e-35"};
  std::string data;
  char b[64];
  for (int r = 0; r < 1500; ++r) {
    data += std::to_string(r);
    for (int c = 1; c < 4; ++c) {
      std::uint64_t x = g();
      if (x % 5 == 0) {
        data += std::string(" ") + odd[x / 5 % (sizeof odd / sizeof odd[0])];
      } else {
        std::uint32_t bits = static_cast<std::uint32_t>(x >> 32) & 0xBFFFFFFF;  // finite
        std::snprintf(b, sizeof b, " %.9g", static_cast<double>(std::bit_cast<float>(bits)));
        data += b;
      }
    }
    data += "\n";
  }
  ref::run want = ref::whole(data);
  ASSERT_EQ(want.ncol, 4);
  e2e::tempfile in(data);
  {
    textio::kernels k = textio::kernelsinuse();
    int fd = in.openread();
    ASSERT_GE(fd, 0);
    textio::inopen(split::in, fd);
    split::ncol = 4;
    split::names[0] = in.path;
    e2e::tempfile outs[4];
    for (int i = 1; i < 4; ++i) {
      split::outfd[i] = outs[i].create();
      ASSERT_GE(split::outfd[i], 0);
    }
    testing::internal::CaptureStdout();
    int status = split::transfer();
    std::fflush(stdout);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    for (int i = 1; i < 4; ++i) {
      EXPECT_EQ(split::outfd[i], -1);  // closed after its last write
      EXPECT_TRUE(e2e::slurp(outs[i].path) == want.files[i - 1]) << textio::simdname(k.read) << " reader, file " << i;
    }
    textio::sys::closefile(fd);
  }
}

TEST(Detection, ReadErrorIsReported) {
  e2e::tempfile unreadable;
  int fd = unreadable.create();
  ASSERT_GE(fd, 0);
  textio::inopen(split::in, fd);
  split::ncol = 0;
  split::names[0] = "unreadable";
  testing::internal::CaptureStdout();
  int status = split::detect();
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " Failed to read file: unreadable \n");
  EXPECT_EQ(status, 1);
  textio::sys::closefile(fd);
}

}  // namespace
