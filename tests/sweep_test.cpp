// SPDX-License-Identifier: MIT
// The real executable against the whole-run reference, byte for byte, on
// inputs whose sizes sweep across multiples of the input buffer, with every
// kind of ending, read from a file and from a pipe, at every level. The
// levels are looped here rather than by CTest, so that each input's
// reference, the slow part, is computed once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "levelruns.h"
#include "reference.h"
#include "runexe.h"
#include "textio/read/instream.h"
#include "textio/simd.h"

namespace {

// Rows of three numbers in mixed notations, the first rising; now and then
// a long token, so that tokens of every length meet the buffer's end.
std::string rows(std::size_t atleast) {
  std::string s;
  std::uint64_t x = 88172645463325252ULL;
  char b[128];
  for (long r = 0; s.size() < atleast; ++r) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    int k = static_cast<int>(x % 7);
    const char* fmt2[] = {"%.3f", "%+.6e", "%d", "-%.9g", "%.1E", "%.0f.", "0.%07d"};
    int n = std::snprintf(b, sizeof b, "%ld ", r);
    n += std::snprintf(b + n, sizeof b - n, fmt2[k], k == 2 || k == 6 ? static_cast<int>(x % 100000) : (x % 100000) / 7.0);
    s.append(b, static_cast<std::size_t>(n));
    if (x % 53 == 0)
      s += " " + std::string(x % 330 + 1, static_cast<char>('1' + x % 9));
    else
      s += x % 11 == 0 ? "\t-.25e-3" : " 7";
    s += x % 5 == 0 ? "\r\n" : "\n";
  }
  return s;
}

struct ending {
  const char* what;
  const char* tail;
} endings[] = {
    {"none", "9999999 1 7"},      {"line end", "9999999 1 7\n"},  {"sign", "9999999 1 7 -"},
    {"point", "9999999 1 7 ."},   {"exponent letter", "9999999 1 1e"}, {"no number", "9999999 1 7 x"},
};

// n bytes: blanks in front (so that the data shift one byte per size),
// whole rows, then the ending.
std::string input(const std::string& body, std::size_t n, const std::string& tail) {
  std::size_t cut = n >= tail.size() ? body.rfind('\n', n - tail.size()) : std::string::npos;
  std::string rowsfit = cut == std::string::npos || cut + 1 + tail.size() > n ? "" : body.substr(0, cut + 1);
  std::string s = rowsfit + tail;
  if (s.size() > n) s = s.substr(s.size() - n);
  return std::string(n - s.size(), ' ') + s;
}

// The levels the suite runs at (DATAFAN_TEST_LEVELS, from CMake) that
// this machine runs; the others are named on the console as skipped.
std::vector<std::string> runnablelevels() {
  std::vector<std::string> run;
  std::istringstream words(DATAFAN_TEST_LEVELS);
  for (std::string name; words >> name;) {
    textio::simd l;
    if (!textio::simdparse(name.c_str(), l)) {
      ADD_FAILURE() << "not a level: " << name;
    } else if (!e2e::levelruns(l)) {
      std::printf("level %s skipped: this processor does not run it\n", name.c_str());
    } else {
      run.push_back(name);
    }
  }
  return run;
}

// The runs write gigabytes in all, a few MiB at a time, each removed before
// the next run: in memory (tmpfs) where the machine has it, as on a disk
// that much keeps the writeback busy and every removal waits for it.
std::string memorydir() {
  struct stat st;
  return stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
}

TEST(Sweep, AcrossBufferMultiplesAgainstReference) {
  const std::vector<std::string> levels = runnablelevels();
  if (levels.empty()) GTEST_SKIP() << "this processor runs none of the levels";
  e2e::sandbox sb(memorydir());
  const std::string& dir = sb.dir;
  const std::size_t cap = textio::inwindow;
  // A small build buffer is crossed many times; the real one's inputs are
  // large, so fewer of them.
  const bool small = cap < (1 << 16);
  const long w = small ? 32 : 6;
  const std::size_t kmax = small ? 3 : 2;
  std::string body = rows(kmax * cap + 2 * w + 64);
  long compared = 0, rewinds = 0;
  for (std::size_t k = 1; k <= kmax; ++k) {
    for (long d = -w; d <= w; ++d) {
      std::size_t n = k * cap + d;
      for (const auto& e : endings) {
        std::string data = input(body, n, e.tail);
        ASSERT_EQ(data.size(), n);
        const ref::run want = ref::whole(data);
        const std::string expect = ref::console(want, "in");
        for (bool pipe : {false, true}) {
          if (pipe && e2e::windows) continue;  // a Windows program cannot open a FIFO by its name
          unlink((dir + "/in").c_str());
          if (!pipe) e2e::spit(dir + "/in", data);
          for (const std::string& level : levels) {
            for (int i = 1; i <= 3; ++i) unlink((dir + "/p." + std::to_string(i)).c_str());
            e2e::childsetup setup;
            setup.env = {"DATAFAN_SIMD=" + level};
            e2e::result got = e2e::runexe(DATAFAN_EXE, dir, "in p\n", pipe ? "in" : "", data, {}, -1, setup);
            std::string at = std::string(e.what) + ", " + std::to_string(n) + " bytes" + (pipe ? ", pipe" : ", file") +
                             ", level " + level;
            // A pipe cannot seek: its detection is replayed from the buffer,
            // always when the detection ended within the window; beyond it,
            // only while the buffer happens to hold the start still.
            if (pipe && want.ncol && want.detectend > cap) {
              std::string failed = expect.substr(0, expect.find("\n\n Enter output")) + " Failed to rewind file: in \n";
              if (got.out == failed) {
                ASSERT_EQ(got.out, failed) << at;
                ASSERT_EQ(got.status, 1) << at;
                ++rewinds;
                continue;
              }
            }
            ASSERT_EQ(got.out, expect) << at << ", status " << got.status;
            ASSERT_EQ(got.status, want.status) << at;
            for (int i = 1; i < want.ncol; ++i)
              ASSERT_TRUE(e2e::holds(dir + "/p." + std::to_string(i), want.files[i - 1])) << at << ", p." << i;
            ++compared;
          }
        }
      }
    }
  }
  std::string ran;
  for (const auto& l : levels) ran += " " + l;
  std::printf("%ld runs compared in full, %ld ended at the rewind of a pipe (window %zu bytes; levels%s)\n", compared,
              rewinds, cap, ran.c_str());
}

}  // namespace
