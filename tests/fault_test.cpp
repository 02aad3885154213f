// SPDX-License-Identifier: MIT
// The real executable on a failing machine: reads, writes and closes that
// fail (tests/fault.cpp, preloaded), short or interrupted calls, resource
// limits. Whatever fails, the run says so with status 1, and every line
// that reached a file is the whole-run reference's line for that row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "reference.h"
#include "runexe.h"
#include "textio/read/instream.h"

namespace {



// Three columns in mixed notations, the first rising.
std::string data(long rows) {
  std::string s;
  char b[96];
  for (long r = 0; r < rows; ++r) {
    std::snprintf(b, sizeof b, "%ld %.9g %+.4e\n", r, std::sin(r * 0.37) * 1e5, std::cos(r * 0.11) / 3);
    s += b;
  }
  return s;
}

#if defined(DATAFAN_FAULTLIB)
std::string preload() { return std::string("LD_PRELOAD=") + DATAFAN_FAULTLIB; }
#else
std::string preload() { return ""; }
#endif

// The clean run's console up to the end of the last block's reading, for
// a run of one block whose writes then fail.
std::string upto_writes(const std::string& clean) {
  std::size_t at = clean.find(" iflag=999 ");
  return clean.substr(0, at + 11);
}

bool prefix_of(const std::string& got, const std::string& whole) {
  return got.size() <= whole.size() && whole.compare(0, got.size(), got) == 0;
}

TEST(Faults, EveryFailureSaidNothingLost) {
  if (e2e::emulated) GTEST_SKIP() << "the fault library is preloaded into a program of this machine, not an emulated one";
  const std::string d = data(20000);
  const ref::run want = ref::whole(d);
  ASSERT_EQ(want.ncol, 3);
  const std::string clean = ref::console(want, "in");
  const std::size_t size1 = want.files[0].size(), size2 = want.files[1].size();
  auto writefail = [&](const char* name) { return upto_writes(clean) + " Failed to write file: " + name + " \n"; };

  // A read that fails two bytes into a token in the middle of the data,
  // and one that fails where a line begins.
  std::size_t mid = d.find('\n', d.size() / 2) + 1;
  std::size_t tok = d.find(' ', mid) + 1;
  auto cut = [&](std::size_t at) { return ref::console(ref::whole(d.substr(0, at)), "in"); };
  long line = 1 + static_cast<long>(std::count(d.begin(), d.begin() + static_cast<long>(tok), '\n'));
  const std::string banner_open = clean.substr(0, clean.find(" opened. \n") + 10);
  const std::string asked = clean.substr(0, clean.find("\n\n ncol=")), banner = clean.substr(0, clean.find(" File:"));

  struct tcase {
    const char* what;
    std::vector<std::string> env;
    rlim_t fsize;
    std::string console;
    int status;
    bool whole;  // both files complete, else each a prefix of its reference
    std::optional<std::string> p2 = {};  // p.2's bytes exactly, where a prefix is not enough
  } cases[] = {
      {"write fails at byte 0", {"DATAFAN_FAULT=write:/p.2:0:" + std::to_string(ENOSPC)}, 0, writefail("p.2"), 1, false},
      {"write fails mid-run", {"DATAFAN_FAULT=write:/p.1:" + std::to_string(size1 / 2 + 7) + ":" + std::to_string(EIO)}, 0,
       writefail("p.1"), 1, false},
      {"write fails one byte before the end, in the final flush",
       {"DATAFAN_FAULT=write:/p.2:" + std::to_string(size2 - 1) + ":" + std::to_string(EDQUOT)}, 0, writefail("p.2"), 1,
       false},
      {"close fails", {"DATAFAN_FAULT=close:/p.2:0:" + std::to_string(EIO)}, 0, writefail("p.2"), 1, false},
      {"close of the first file fails", {"DATAFAN_FAULT=close:/p.1:0:" + std::to_string(EDQUOT)}, 0, writefail("p.1"), 1,
       false},
      {"file-size limit", {}, 100000, writefail("p.1"), 1, false},
      {"short reads and writes", {"DATAFAN_FAULT_SHORT=7"}, 0, clean, 0, true},
      {"EINTR every third call", {"DATAFAN_FAULT_EINTR=3"}, 0, clean, 0, true},
      {"short and interrupted at once", {"DATAFAN_FAULT_SHORT=3", "DATAFAN_FAULT_EINTR=2"}, 0, clean, 0, true},
      // The cut token's row reached no file: its file ends with the row
      // before.
      {"read fails inside a token", {"DATAFAN_FAULT=read:/in:" + std::to_string(tok + 2) + ":" + std::to_string(EIO)}, 0,
       cut(tok) + " Stopped at line " + std::to_string(line) + ": not a number: " + d.substr(tok, 2) +
           " \n Failed to read file: in \n",
       1, false, ref::whole(d.substr(0, mid)).files[1]},
      {"read fails where a line begins", {"DATAFAN_FAULT=read:/in:" + std::to_string(mid) + ":" + std::to_string(EIO)}, 0,
       cut(mid) + " Failed to read file: in \n", 1, false},
      {"read fails in the detection", {"DATAFAN_FAULT=read:/in:100:" + std::to_string(EIO)}, 0,
       banner_open + " Failed to read file: in \n", 1, false},
      // A failed read of the typed words is no end of them: no file is made.
      {"standard input fails at the input name", {"DATAFAN_FAULT=read:/.stdin:0:" + std::to_string(EIO)}, 0,
       banner + " Failed to read standard input \n", 1, false},
      {"standard input fails at the prefix", {"DATAFAN_FAULT=read:/.stdin:3:" + std::to_string(EIO)}, 0,
       asked + " Failed to read standard input \n", 1, false},
  };
  for (const auto& c : cases) {
    e2e::sandbox t;
    t.put("in", d);
    e2e::childsetup setup;
    setup.env = c.env;
    setup.env.push_back(preload());
    setup.env.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
    setup.fsize = c.fsize;
    e2e::result r = t.run("in p\n", "", {}, setup);
    EXPECT_EQ(r.out, c.console) << c.what;
    EXPECT_EQ(r.status, c.status) << c.what;
    bool made = c.console.find("ncol=") != std::string::npos;
    for (int i = 1; i <= 2; ++i) {
      std::string name = "p." + std::to_string(i);
      ASSERT_EQ(t.exists(name), made) << c.what << ", " << name;
      if (!made) continue;
      std::string got = e2e::slurp(t.path(name));
      if (c.whole)
        EXPECT_TRUE(got == want.files[i - 1]) << c.what << ", " << name;
      else
        EXPECT_TRUE(prefix_of(got, want.files[i - 1])) << c.what << ", " << name << ": " << got.size() << " bytes";
    }
    if (c.p2) {
      EXPECT_TRUE(e2e::slurp(t.path("p.2")) == *c.p2) << c.what << ", p.2";
    }
  }
}

// Creating and emptying the outputs fails part way: every file that was
// there keeps its content, and every file the run made is gone. The one
// exception, which the manual states: an emptying that the system refuses
// only when it is done leaves the files emptied before it empty.
TEST(Faults, FailedCreateLeavesFilesAsTheyWere) {
  std::string d;
  for (int r = 0; r < 30; ++r) {
    d += std::to_string(r);
    for (int k = 1; k < 79; ++k) d += " -" + std::to_string(k);
    d += "\n";
  }
  const std::string keep2 = "keep 2";
  struct tcase {
    const char* what;
    std::vector<int> existing;  // files p.i there before, holding "keep i"
    std::string fault;          // DATAFAN_FAULT
    rlim_t nofile;
    std::string failed;         // the file named in the message ("" any)
    std::vector<int> emptied;   // existing files found empty after
  } cases[] = {
      {"descriptors run out", {}, "", 20, "", {}},
      {"descriptors run out, every file there", {0}, "", 20, "", {}},
      {"the 10th cannot be created", {3, 12}, "open:p.10:0:" + std::to_string(EACCES), 0, "p.10", {}},
      {"an emptying refused in advance", {1, 2, 5}, "ftruncate:/p.2:1099511627776:" + std::to_string(EPERM), 0, "p.2", {}},
      {"an emptying refused only when done", {1, 2, 5},
       "ftruncate:/p.2:" + std::to_string(keep2.size()) + ":" + std::to_string(EIO), 0, "p.2", {1}},
  };
  for (const auto& c : cases) {
    if (c.nofile && e2e::windows) continue;  // Windows has no limit on a process's descriptors to set
    if (!c.fault.empty() && e2e::emulated) continue;  // the fault library is a preload of this machine
    e2e::sandbox t;
    t.put("in", d);
    std::vector<bool> there(79, false);
    for (int i : c.existing)
      for (int k = i ? i : 1; k <= (i ? i : 78); ++k) there[k] = true;
    for (int i = 1; i < 79; ++i)
      if (there[i]) t.put("p." + std::to_string(i), "keep " + std::to_string(i));
    e2e::childsetup setup;
    setup.nofile = c.nofile;
    if (!c.fault.empty()) setup.env = {"DATAFAN_FAULT=" + c.fault, preload(), "ASAN_OPTIONS=verify_asan_link_order=0"};
    e2e::result r = t.run("in p\n", "", {}, setup);
    EXPECT_EQ(r.status, 1) << c.what;
    std::string name = c.failed.empty() ? "p\\.[0-9]+" : std::regex_replace(c.failed, std::regex("\\."), "\\.");
    EXPECT_TRUE(std::regex_search(r.out, std::regex(" \\(example:  testdata \\)\n Failed to create file: " + name + " \n$")))
        << c.what << ": " << r.out;
    for (int i = 1; i < 79; ++i) {
      std::string n = "p." + std::to_string(i);
      bool emptied = std::find(c.emptied.begin(), c.emptied.end(), i) != c.emptied.end();
      ASSERT_EQ(t.exists(n), there[i]) << c.what << ", " << n;
      if (there[i]) {
        EXPECT_EQ(e2e::slurp(t.path(n)), emptied ? "" : "keep " + std::to_string(i)) << c.what << ", " << n;
      }
    }
  }
}

// A data file that is standard input itself (a pipe named /dev/stdin): the
// words take no byte of the data, so the run either works with every row
// or fails with its usual messages.
TEST(Faults, DataOnStandardInput) {
  if (e2e::windows) GTEST_SKIP() << "Windows has no name for standard input as a file";
  // A pipe is replayed when the detection ends within the window: all of
  // it here, and more than a pipe's own buffer where the window allows.
  const std::string d = data(textio::inwindow >= (1 << 20) ? 30000 : 100);
  ASSERT_LT(d.size(), textio::inwindow);
  struct tcase {
    const char* what;
    const char* typed;  // the words, before the data
    int status;
    std::string read;   // the bytes the run reads as its data
    std::string holds;  // text the console holds
  } cases[] = {
      // No prefix could be typed: the names are the point and the index.
      {"the name alone", "/dev/stdin\\n", 0, d, " 3 columns detected \n"},
      // The prefix typed before the data is read as data: no count.
      {"the prefix typed before the data", "/dev/stdin p\\n", 1, "p\n" + d,
       "\n No column count detected \n Stopped at line 1: not a number: p \n"},
  };
  for (const auto& c : cases) {
    const ref::run want = ref::whole(c.read);
    e2e::sandbox t;
    t.put("d", d);
    std::string cmd =
        "cd " + t.dir + " && (printf '" + c.typed + "'; cat d) | " + e2e::commandline(DATAFAN_EXE) + " > out";
    int st = e2e::shell(cmd);
    EXPECT_EQ(WEXITSTATUS(st), c.status) << c.what;
    EXPECT_EQ(want.status, c.status) << c.what;
    std::string out = e2e::slurp(t.path("out"));
    EXPECT_EQ(out, ref::console(want, "/dev/stdin")) << c.what;
    EXPECT_NE(out.find(c.holds), std::string::npos) << c.what << ": " << out;
    for (std::size_t i = 1; i <= want.files.size(); ++i)
      EXPECT_TRUE(e2e::slurp(t.path("." + std::to_string(i))) == want.files[i - 1]) << c.what << ", ." << i;
    EXPECT_FALSE(t.exists("." + std::to_string(want.files.size() + 1))) << c.what;
    EXPECT_FALSE(t.exists("p.1")) << c.what;
  }
}

}  // namespace
