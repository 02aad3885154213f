// SPDX-License-Identifier: MIT
// End to end: the command line. Each case runs the real executable with
// arguments and compares the console, the status and every output file
// with the whole-run reference under the same settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reference.h"
#include "runexe.h"
#include "textio/read/instream.h"

namespace {

using e2e::result;
using e2e::sandbox;

// Rows (r, r, r, r) rise along the row too: detected as 2 columns, so a
// given count of 4 shows. Values that single precision would change.
std::string equalrows() {
  std::string s;
  for (int r = 0; r < 30; ++r) {
    std::string v = std::to_string(r) + ".1234567890123";
    s += v + " " + v + " " + v + " " + v + "\n";
  }
  return s;
}

// Three columns whose values need all 17 digits, with a tie at the 18th,
// the largest and least doubles, and a cut-short last row.
const std::string wide =
    "0.1 1000000000000000.25 -1.7976931348623157e308\n"
    "1700000000.123456 4.9406564584124654e-324 2.2250738585072014e-308\n"
    "1700000000.123457 1e23 -0\n"
    "1700000001 123456789.98765432 1e400\n"
    "1700000002 7";

TEST(CommandLine, RunsLikeTheReference) {
  struct tcase {
    const char* what;
    std::vector<std::string> args;
    std::string typed;   // standard input
    std::string data;    // the input file (named by the case's file)
    std::string file, prefix;
    ref::settings how;
  } cases[] = {
      {"file and prefix", {"d", "p"}, "", wide, "d", "p", {0, false, false, false, true, true}},
      {"file, prefix asked", {"d"}, "p\n", wide, "d", "p", {0, false, false, false, true, false}},
      {"options before the dialogue's words", {"-d"}, "d p\n", wide, "d", "p", {0, true, false, false, false, false}},
      {"names with blanks", {"my data.txt", "out put"}, "", wide, "my data.txt", "out put",
       {0, false, false, false, true, true}},
      {"-n", {"-n", "4", "d", "p"}, "", equalrows(), "d", "p", {4, false, false, false, true, true}},
      {"-nN", {"-n4", "d", "p"}, "", equalrows(), "d", "p", {4, false, false, false, true, true}},
      {"--columns N", {"--columns", "3", "d", "p"}, "", equalrows(), "d", "p", {3, false, false, false, true, true}},
      {"--columns=N", {"--columns=04", "d", "p"}, "", equalrows(), "d", "p", {4, false, false, false, true, true}},
      {"-d", {"-d", "d", "p"}, "", wide, "d", "p", {0, true, false, false, true, true}},
      {"--double", {"d", "--double", "p"}, "", wide, "d", "p", {0, true, false, false, true, true}},
      {"--lf", {"--lf", "d", "p"}, "", wide, "d", "p", {0, false, true, false, true, true}},
      {"-q", {"-q", "d", "p"}, "", wide, "d", "p", {0, false, false, true, true, true}},
      {"--quiet, clean run", {"--quiet", "d", "p"}, "", equalrows(), "d", "p", {0, false, false, true, true, true}},
      {"-q, prefix asked without a prompt", {"-q", "d"}, "p\n", wide, "d", "p", {0, false, false, true, true, false}},
      {"all at once", {"-dqn", "3", "--lf", "d", "p"}, "", wide, "d", "p", {3, true, true, true, true, true}},
      {"-- before a name that starts with -", {"-d", "--", "-x", "-y"}, "", wide, "-x", "-y",
       {0, true, false, false, true, true}},
      {"standard input", {"-", "p"}, wide, "", "-", "p", {0, false, false, false, true, true}},
      {"standard input, given count", {"-n", "3", "-", "p"}, wide, "", "-", "p", {3, false, false, false, true, true}},
      {"a header stops the detection", {"d", "p"}, "", "# t x\n1 2\n", "d", "p", {0, false, false, false, true, true}},
      {"quiet: a failure shows", {"-q", "d", "p"}, "", "# t x\n1 2\n", "d", "p", {0, false, false, true, true, true}},
  };
  for (const auto& c : cases) {
    sandbox sb;
    if (c.file != "-") sb.put(c.file, c.data);
    std::string data = c.file == "-" ? c.typed : c.data;
    result r = sb.run(c.typed, "", c.args);
    ref::run want = ref::whole(data, c.how);
    EXPECT_EQ(r.out, ref::console(want, c.file, c.how)) << c.what;
    EXPECT_EQ(r.status, want.status) << c.what;
    for (std::size_t i = 0; i < want.files.size(); ++i)
      EXPECT_EQ(sb.get(c.prefix + "." + std::to_string(i + 1)), want.files[i]) << c.what << " file " << i + 1;
    EXPECT_FALSE(sb.exists(c.prefix + "." + std::to_string(want.files.size() + 1))) << c.what;
  }
}

// A bad command line: one line that says what is wrong, status 2, no file
// read or written.
TEST(CommandLine, UsageErrors) {
  struct tcase {
    std::vector<std::string> args;
    std::string why;
  } cases[] = {
      {{"-x", "d", "p"}, "unknown option '-x'"},
      {{"--bogus", "d", "p"}, "unknown option '--bogus'"},
      {{"--doub", "d", "p"}, "unknown option '--doub'"},
      {{"-d\x01", "d", "p"}, "unknown option '-\\x01'"},
      {{"d", "p", "-n"}, "option -n needs a value"},
      {{"d", "p", "--columns"}, "option --columns needs a value"},
      {{"-n", "1", "d", "p"}, "option -n needs a column count from 2 to 79, not '1'"},
      {{"-n80", "d", "p"}, "option -n needs a column count from 2 to 79, not '80'"},
      {{"-n", "3x", "d", "p"}, "option -n needs a column count from 2 to 79, not '3x'"},
      {{"--columns=", "d", "p"}, "option --columns needs a column count from 2 to 79, not ''"},
      {{"--columns=-3", "d", "p"}, "option --columns needs a column count from 2 to 79, not '-3'"},
      {{"--double=yes", "d", "p"}, "option --double takes no value"},
      {{"d", "p", "q"}, "too many arguments (FILE and PREFIX at most)"},
      {{"-"}, "FILE - (standard input) needs a PREFIX: the data take standard input"},
      {{"-q", "-"}, "FILE - (standard input) needs a PREFIX: the data take standard input"},
  };
  for (const auto& c : cases) {
    sandbox sb;
    sb.put("d", "1 2\n3 4\n");
    result r = sb.run("d p\n", "", c.args);
    EXPECT_EQ(r.out, "datafan: " + c.why + " (see datafan --help)\n") << c.why;
    EXPECT_EQ(r.status, 2) << c.why;
    EXPECT_FALSE(sb.exists("p.1")) << c.why;
  }
}

TEST(CommandLine, HelpAndVersion) {
  struct tcase {
    std::vector<std::string> args;
    bool help;
  } cases[] = {
      {{"-h"}, true},        {{"--help"}, true},    {{"d", "p", "--help"}, true}, {{"-dh"}, true},
      {{"-V"}, false},       {{"--version"}, false}, {{"-q", "-V", "d"}, false},
  };
  for (const auto& c : cases) {
    sandbox sb;
    sb.put("d", "1 2\n3 4\n");
    result r = sb.run("d p\n", "", c.args);
    EXPECT_EQ(r.status, 0);
    if (c.help) {
      EXPECT_EQ(r.out.rfind("Usage: datafan [OPTIONS] FILE [PREFIX]\n", 0), 0u) << r.out;
      for (const char* opt : {"--columns N", "--double", "--lf", "--quiet", "--help", "--version"})
        EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
    } else {
      EXPECT_EQ(r.out, "datafan 1.2\n");
    }
    EXPECT_FALSE(sb.exists("p.1"));
  }
}

// "--" ends the options: what follows is FILE and PREFIX even when it looks
// like an option, and a second "--" is a word.
TEST(CommandLine, DoubleDashEndsOptions) {
  sandbox sb;
  sb.put("--", "1 2\n3 4\n");
  result r = sb.run("", "", {"--", "--", "-q"});
  ref::settings how;
  how.filegiven = how.prefixgiven = true;
  ref::run want = ref::whole("1 2\n3 4\n", how);
  EXPECT_EQ(r.out, ref::console(want, "--", how));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(sb.get("-q.1"), want.files[0]);
}

// Data on standard input longer than the rewind window: with a given
// count nothing is read twice, so a pipe of any length splits.
TEST(CommandLine, LongPipeWithAGivenCount) {
  if (e2e::windows) GTEST_SKIP() << "a Windows program cannot read a FIFO by its name";
  sandbox sb;
  std::string d;
  for (int i = 0; i < 300000; ++i) d += std::to_string(i) + " " + std::to_string(i % 97) + " -1.5\n";
  ASSERT_GT(d.size(), 4 * textio::inwindow);
  result r = e2e::runexe(DATAFAN_EXE, sb.dir, "", "fifo", d, {"-n", "3", "-q", "fifo", "p"});
  ref::settings how{3, false, false, true, true, true};
  ref::run want = ref::whole(d, how);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(sb.get("p.2") == want.files[1]);
}

}  // namespace

namespace {

// Windows: a typed word that starts with '"' runs to the next '"' (names
// pasted from Explorer's "Copy as path"); elsewhere the quote is a byte of
// the name like any other.
TEST(CommandLine, QuotedTypedWords) {
  sandbox sb;
  sb.put("my data.txt", "1 2\n3 4\n");
  result r = sb.run("\"my data.txt\" \"out put\"\n");
  if (e2e::windows) {
    ref::run want = ref::whole("1 2\n3 4\n");
    EXPECT_EQ(r.out, ref::console(want, "my data.txt"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(sb.get("out put.1"), want.files[0]);
  } else {
    EXPECT_NE(r.out.find(" Failed to open file: \"my \n"), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 1);
  }
}

// A file dropped on the program is its first argument: FILE, with the
// prefix asked for.
TEST(CommandLine, DroppedFile) {
  sandbox sb;
  sb.put("dropped file.txt", "1 2\n3 4\n");
  result r = sb.run("p\n", "", {sb.path("dropped file.txt")});
  ref::settings how;
  how.filegiven = true;
  ref::run want = ref::whole("1 2\n3 4\n", how);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(sb.get("p.1"), want.files[0]);
}

}  // namespace
