// SPDX-License-Identifier: MIT
// Detection and block transfer on a stream whose reads fail: the failure is
// no clean end. The block transfer's output files in every build of the
// renderer, against the whole-run reference.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

#include "reference.h"
#include "runexe.h"
#include "textio/read/number.h"
#include "textio/simd.h"
#include "textio/write/column.h"

#include "split/detect.h"
#include "split/state.h"
#include "split/transfer.h"

namespace {

TEST(Transfer, ReadErrorIsReported) {
  // A directory opens for reading, but every read of it fails (EISDIR).
  int fd = open("/tmp", O_RDONLY);
  ASSERT_GE(fd, 0);
  char out[] = "/tmp/transfer_outXXXXXX";
  int ofd = mkstemp(out);
  ASSERT_GE(ofd, 0);
  textio::inopen(split::in, fd);
  split::ncol = 2;
  split::names[0] = "/tmp";
  split::outfd[1] = ofd;
  testing::internal::CaptureStdout();
  int status = split::transfer();
  std::fflush(stdout);
  std::string console = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(console, "\n 0 \n MM=100000  ncol=2 \n iflag=999 \n Failed to read file: /tmp \n");
  struct stat st;
  EXPECT_EQ(stat(out, &st), 0);
  EXPECT_EQ(st.st_size, 0);
  EXPECT_EQ(split::outfd[1], -1);  // closed after its last write
  close(fd);
  unlink(out);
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
  char in[] = "/tmp/transfer_inXXXXXX";
  int fd = mkstemp(in);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
  {
    textio::kernels k = textio::kernelsnow();
    lseek(fd, 0, SEEK_SET);
    textio::inopen(split::in, fd);
    split::ncol = 4;
    split::names[0] = in;
    std::string outs[4];
    for (int i = 1; i < 4; ++i) {
      char o[] = "/tmp/transfer_outXXXXXX";
      split::outfd[i] = mkstemp(o);
      ASSERT_GE(split::outfd[i], 0);
      outs[i] = o;
    }
    testing::internal::CaptureStdout();
    int status = split::transfer();
    std::fflush(stdout);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    for (int i = 1; i < 4; ++i) {
      EXPECT_EQ(split::outfd[i], -1);  // closed after its last write
      EXPECT_TRUE(e2e::slurp(outs[i]) == want.files[i - 1]) << textio::simdname(k.read) << " reader, file " << i
                                                            << (textio::putcolwide() ? ", slots" : ", in place");
      unlink(outs[i].c_str());
    }
  }
  close(fd);
  unlink(in);
}

TEST(Detection, ReadErrorIsReported) {
  int fd = open("/tmp", O_RDONLY);
  ASSERT_GE(fd, 0);
  textio::inopen(split::in, fd);
  split::ncol = 0;
  split::names[0] = "/tmp";
  testing::internal::CaptureStdout();
  int status = split::detect();
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " Failed to read file: /tmp \n");
  EXPECT_EQ(status, 1);
  close(fd);
}

}  // namespace
