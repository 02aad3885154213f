// SPDX-License-Identifier: MIT
// Detection and block transfer on a stream whose reads fail: the failure is
// no clean end.
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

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
  EXPECT_EQ(lseek(ofd, 0, SEEK_END), 0);
  close(fd);
  close(ofd);
  unlink(out);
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
