// SPDX-License-Identifier: MIT
// End to end: the real executable on real files, with real standard input.
// Each test compares the console bytes, the exit status and the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "reference.h"
#include "runexe.h"
#include "textio/read/instream.h"

namespace {

using e2e::result;
using e2e::sandbox;

const std::string banner =
    "\n datafan   ver 1.0  Nov 3, 2006 \n by the datafan developers \n"
    "\n This program is a conversion utility for a data file "
    "\n that has all of its data in either a single column or row.\n\n"
    "\n\n Enter input filename:\n";
const std::string askprefix = "\n\n Enter output filename prefix: (example:  testdata )\n";
constexpr long MM = 100000;

// The console up to the prefix prompt.
std::string asked(const std::string& name, int ncol) {
  return banner + " File: " + name + " opened. \n" + "\n " + std::to_string(ncol) + " columns detected \n" + askprefix;
}

// The console up to the ncol report.
std::string head(const std::string& name, int ncol) {
  return asked(name, ncol) + "\n\n ncol=" + std::to_string(ncol) + " \n";
}

// The block messages of a transfer over nblocks blocks.
std::string blocks(int ncol, int nblocks) {
  std::string s;
  for (int b = 0; b < nblocks; ++b)
    s += "\n " + std::to_string(b) + " \n MM=100000  ncol=" + std::to_string(ncol) + " \n";
  return s + " iflag=999 \n";
}

// "%14.7e" with a three-digit exponent, for values that eight digits hold
// exactly (so no rounding rule comes into play).
std::string fmt(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.7e", v);
  std::string s = b;
  std::size_t e = s.find('e');
  int x = std::atoi(s.c_str() + e + 1);
  std::snprintf(b, sizeof b, "%c%03d", x < 0 ? '-' : '+', std::abs(x));
  return s.substr(0, e + 1) + b;
}

std::string line(double a, double b) { return fmt(a) + " " + fmt(b) + "\r\n"; }

// Rows of ncol numbers, value(r, k) for column k (from 0) of row r.
std::string table(long nrows, int ncol, const std::function<double(long, int)>& value, const char* eol = "\n") {
  std::string s;
  char b[64];
  for (long r = 0; r < nrows; ++r) {
    for (int k = 0; k < ncol; ++k) {
      std::snprintf(b, sizeof b, k ? " %.17g" : "%.17g", value(r, k));
      s += b;
    }
    s += eol;
  }
  return s;
}

// Output file i of that table.
std::string expect(long nrows, int i, const std::function<double(long, int)>& value) {
  std::string s;
  for (long r = 0; r < nrows; ++r) s += line(value(r, 0), value(r, i));
  return s;
}

double plain(long r, int k) { return k == 0 ? r : -(r % 1000) * 0.5 - k; }

TEST(Run, OutputNames) {
  struct tcase {
    int ncol;
    std::string prefix, last;
  } cases[] = {
      {2, "p", "p.1"},
      {11, "p", "p.10"},
      {79, "abcdefghijklmnop", "abcdefghijklmnop.78"},
      {3, std::string(200, 'q'), std::string(200, 'q') + ".2"},  // kept whole
  };
  for (const auto& c : cases) {
    sandbox sb;
    auto v = [](long r, int k) { return k == 0 ? r : -k - r; };
    sb.put("in", table(40, c.ncol, v));
    result r = sb.run("in\n" + c.prefix + "\n");
    EXPECT_EQ(r.out, head("in", c.ncol) + blocks(c.ncol, 1)) << c.ncol;
    EXPECT_EQ(r.status, 0);
    for (int i = 1; i < c.ncol; ++i)
      ASSERT_EQ(sb.get(c.prefix + "." + std::to_string(i)), expect(40, i, v)) << c.ncol << " " << i;
    EXPECT_TRUE(sb.exists(c.last));
    EXPECT_FALSE(sb.exists(c.prefix + "." + std::to_string(c.ncol)));
    EXPECT_FALSE(sb.exists(c.prefix + ".01"));
  }
}

// The words as typed: every case answers with the same two-row file, under
// one name or another, and its file 1 appears where the words say. No
// other file is touched ("p" keeps its bytes).
TEST(Run, TypedWords) {
  sandbox elsewhere;
  // Names typed in UTF-8 beyond ASCII name those very files (on Windows
  // through the wide calls: the narrow ones would take them as the ANSI
  // code page and make other names).
  const std::string utf8 = "donn\xC3\xA9" "es_\xE2\x84\x96" "1.txt", utf8prefix = "r\xC3\xA9sultat_\xCE\xB1";
  // A zero byte ends a typed word: the name stops there, for the console
  // and for the file system alike.
  const char zero[] = "d\0junk p\0q\n";
  struct tcase {
    const char* what;
    std::string in;
    std::string out1;  // where file 1 must appear (a path from the run's directory, or absolute)
    std::string name = "d";
  } cases[] = {
      {"separate lines", "d\np\n", "p.1"},
      {"empty lines and blanks first", "\n\n  d\r\n\n\t p \n", "p.1"},
      {"prefix in a subdirectory", "d sub/p", "sub/p.1"},
      {"input ends before the prefix", "d", ".1"},
      {"0x1A ends redirected input", "d \x1A p", ".1"},
      {"a blank ends a word", "d my prefix", "my.1"},
      {"names beyond ASCII", utf8 + " " + utf8prefix + "\n", utf8prefix + ".1", utf8},
      {"absolute prefix", "d " + elsewhere.path("p") + "\n", elsewhere.path("p.1")},
      {"a zero byte ends a word", std::string(zero, sizeof zero - 1), "p.1"},
  };
  for (const auto& c : cases) {
    sandbox sb;
    mkdir(sb.path("sub").c_str(), 0777);
    sb.put("d", "1 2\n3 4\n");
    sb.put(utf8, "1 2\n3 4\n");
    sb.put("p", "keep me");
    result r = sb.run(c.in);
    EXPECT_EQ(r.out, head(c.name, 2) + blocks(2, 1)) << c.what;
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(c.out1[0] == '/' ? e2e::slurp(c.out1) : sb.get(c.out1), line(1, 2) + line(3, 4)) << c.what;
    EXPECT_EQ(sb.get("p"), "keep me") << c.what;
  }
}

TEST(Run, FailuresBeforeTheTransfer) {
  struct tcase {
    const char* what;
    std::string pre, in, tail;
    bool p1;  // whether p.1 exists afterwards (made by pre)
  } cases[] = {
      {"missing input", "", "nofile p\n", banner + " Failed to open file: nofile \n", false},
      {"input is a directory", "mkdir dir", "dir p\n", banner + " Failed to open file: dir \n", false},
      {"no input name at all", "", "", banner + " Failed to open file:  \n", false},
      {"falling first column", "printf '5 1\\n4 1\\n3 1\\n' > d", "d p\n",
       banner + " File: d opened. \n\n No column count detected \n", false},
      {"empty input", ": > d", "d p\n", banner + " File: d opened. \n\n No column count detected \n", false},
      {"a header line", "printf '\\n# t x y\\n1 2 3\\n' > d", "d p\n",
       banner + " File: d opened. \n\n No column count detected \n Stopped at line 2: not a number: # \n", false},
      {"a byte-order mark", "printf '\\357\\273\\2771 2\\n' > d", "d p\n",
       banner + " File: d opened. \n\n No column count detected \n Stopped at line 1: not a number: \\xEF\\xBB\\xBF1 \n", false},
      {"a run of number bytes beyond the token limit", "printf '0 0.%0400d 7\\n1 2 7\\n' 0 > d", "d p\n",
       banner + " File: d opened. \n\n No column count detected \n Stopped at line 1: not a number: 0." +
           std::string(30, '0') + " \n",
       false},
      // A token of 100,000 digits is no number: it is never cut into many.
      {"a token of 100,000 digits", "{ printf '0 '; head -c 100000 /dev/zero | tr '\\0' 1; printf '\\n'; } > long",
       "long p\n",
       banner + " File: long opened. \n\n No column count detected \n Stopped at line 1: not a number: " +
           std::string(32, '1') + " \n",
       false},
      {"output is the input", "printf '1 5 0\\n2 6 0\\n' > x.2", "x.2 x\n",
       asked("x.2", 3) + " Output file x.2 is the input file \n", false},
      {"output is the input through a link", "printf '1 2\\n3 4\\n' > d; ln -s d p.1", "d p\n",
       asked("d", 2) + " Output file p.1 is the input file \n", true},
      {"output directory missing", "printf '1 2\\n3 4\\n' > d", "d nodir/p\n",
       asked("d", 2) + " Failed to create file: nodir/p.1 \n", false},
      {"two output names are one file", "printf '1 2 0\\n3 4 0\\n' > d; ln -s p.1 p.2", "d p\n",
       asked("d", 3) + " Output files p.1 and p.2 are the same file \n", false},  // p.1, which the run made, is removed
      {"output name too long", "printf '1 2\\n3 4\\n' > d", "d " + std::string(300, 'n') + "\n",
       asked("d", 2) + " Failed to create file: " + std::string(300, 'n') + ".1 \n", false},
  };
  for (const auto& c : cases) {
    sandbox sb;
    result r = sb.run(c.in, c.pre);
    EXPECT_EQ(r.out, c.tail) << c.what;
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(sb.exists("p.1"), c.p1) << c.what;
    EXPECT_FALSE(sb.exists("x.1")) << c.what;
  }
}

// Standard output into an output file (a shell's "> p.1" or ">> p.2"):
// the console's text and the data would write over each other, so the
// run stops before it empties any file, its message going into that file.
TEST(Run, ConsoleIntoAnOutputFile) {
  struct tcase {
    std::string name, before;
  } cases[] = {{"p.1", ""}, {"p.2", "keep 2\n"}};
  for (const auto& c : cases) {
    sandbox sb;
    sb.put("d", "1 5 0\n2 6 0\n");
    sb.put(c.name, c.before);
    int out = open(sb.path(c.name).c_str(), O_WRONLY | O_APPEND);
    result r = e2e::runexe(DATAFAN_EXE, sb.dir, "d p\n", "", "", {}, out);
    close(out);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(e2e::fromconsole(sb.get(c.name)),
              c.before + asked("d", 3) + " Output file " + c.name + " is the console output \n");
    EXPECT_FALSE(sb.exists(c.name == "p.1" ? "p.2" : "p.1")) << c.name;
  }
}

// Standard input that is not ready yet (non-blocking, its writer still
// there) is waited for: the prefix is not taken as missing.
TEST(Run, StandardInputNotReady) {
  if (e2e::windows) GTEST_SKIP() << "a Windows program's standard input is never non-blocking";
  sandbox sb;
  sb.put("d", "1 2\n3 4\n");
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  ASSERT_EQ(write(fds[1], "d\n", 2), 2);
  std::thread late([&] {
    usleep(300000);
    if (write(fds[1], "p\n", 2) != 2) std::perror("write");
    close(fds[1]);
  });
  e2e::childsetup setup;
  setup.in = fds[0];
  result r = sb.run("", "", {}, setup);
  late.join();
  close(fds[0]);
  EXPECT_EQ(r.out, head("d", 2) + blocks(2, 1));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(sb.get("p.1"), line(1, 2) + line(3, 4));
  EXPECT_FALSE(sb.exists(".1"));
}

// Windows opens a device for a reserved name, with any extension and in
// any directory: the data would go to a serial port or nowhere. There such
// an output is refused; elsewhere it is an ordinary name.
TEST(Run, DeviceNamesAsOutputs) {
  for (const char* prefix : {"AUX", "com1", "NUL", "Lpt9", "sub/con", "prn.txt"}) {
    sandbox sb;
    mkdir(sb.path("sub").c_str(), 0777);
    sb.put("d", "1 2\n3 4\n");
    result r = sb.run(std::string("d\n") + prefix + "\n");
    std::string name = std::string(prefix) + ".1";
    if (e2e::windows) {
      EXPECT_EQ(r.out, asked("d", 2) + " Failed to create file: " + name + " \n") << prefix;
      EXPECT_EQ(r.status, 1) << prefix;
      EXPECT_FALSE(sb.exists(name)) << prefix;
    } else {
      EXPECT_EQ(r.status, 0) << prefix;
      EXPECT_EQ(sb.get(name), line(1, 2) + line(3, 4)) << prefix;
    }
  }
}

// A line number beyond 2^31 (a long is 32 bits on Windows): every count in
// a message is written in full. The line count does not depend on the
// level, so one level runs it (2 GiB of line ends).
TEST(Run, LineNumbersBeyond32Bits) {
  const char* level = std::getenv("DATAFAN_SIMD");
  if (level && std::string(level) != "none") GTEST_SKIP() << "the line count is the same at every level";
  sandbox sb;
  const long long lines = (1LL << 31) + 100;
  e2e::shell("cd " + sb.dir + " && { printf '1 2\\n'; head -c " + std::to_string(lines) +
             " /dev/zero | tr '\\0' '\\n'; printf x; } > d");
  result r = sb.run("d p\n");
  EXPECT_EQ(r.out, banner + " File: d opened. \n\n No column count detected \n Stopped at line " +
                       std::to_string(lines + 2) + ": not a number: x \n");
  EXPECT_EQ(r.status, 1);
}

// A file that ends in a number, no line end, where the buffer refills: every
// row once, the last value whole, nothing replayed.
TEST(Run, NumberAtTheEndOfAFullBuffer) {
  sandbox sb;
  std::string d;
  for (long i = 0; i <= 123455; ++i) d += std::to_string(i) + " 1\n";
  d.pop_back();  // 999,993 bytes
  sb.put("r.txt", d);
  result r = sb.run("r.txt rr\n");
  ref::run want = ref::whole(d);
  EXPECT_EQ(r.out, ref::console(want, "r.txt"));
  EXPECT_EQ(r.status, 0);
  std::string got = sb.get("rr.1");
  EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), 123456);
  EXPECT_TRUE(got == want.files[0]);
}

// Whole blocks, a last part block, an empty last block, cut-short rows.
TEST(Run, Blocks) {
  struct tcase {
    const char* what;
    long rows;
    std::string extra;  // bytes after the whole rows
    int nblocks;
    std::string after;  // console text after the final line break
  } cases[] = {
      {"two and a half blocks", 2 * MM + MM / 2, "", 3, ""},
      {"exactly two blocks", 2 * MM, "", 3, ""},
      {"MM rows and two numbers", MM, "7 8", 2, " Incomplete last row: 2 of 3 numbers not written \n"},
      {"ten rows and one number", 10, "70\n", 1, " Incomplete last row: 1 of 3 numbers not written \n"},
  };
  for (const auto& c : cases) {
    sandbox sb;
    sb.put("d", table(c.rows, 3, plain) + c.extra);
    result r = sb.run("d p\n");
    EXPECT_EQ(r.out, head("d", 3) + blocks(3, c.nblocks) + c.after) << c.what;
    EXPECT_EQ(r.status, c.after.empty() ? 0 : 1) << c.what;
    EXPECT_TRUE(sb.get("p.1") == expect(c.rows, 1, plain)) << c.what;
    EXPECT_TRUE(sb.get("p.2") == expect(c.rows, 2, plain)) << c.what;
  }
}

// Input bytes in; console, status and both output files out.
TEST(Run, InputsToFiles) {
  struct tcase {
    const char* what;
    std::string in;     // the input file's bytes
    std::string after;  // console after the ncol report
    int status;
    std::string p1, p2;
  } cases[] = {
      {"three columns, CR LF, exponents", "0 1.5 -2\r\n0.5 2.5 -3e-2\r\n1 1e10 7\r\n", blocks(3, 1), 0,
       line(0, 1.5) + line(0.5, 2.5) + line(1, 1e10),
       line(0, -2) + "5.0000000e-001 -2.9999999e-002\r\n" + line(1, 7)},
      // The 8th row breaks off after two numbers, on line 9 (row 8 spans two lines).
      {"a token that is not a number", table(7, 3, plain) + "7 \n-2.5 oops 4 5 6\n",
       blocks(3, 1) + " Incomplete last row: 2 of 3 numbers not written \n Stopped at line 9: not a number: oops \n", 1,
       expect(7, 1, plain), expect(7, 2, plain)},
      // A lone CR ends a line, as LF and CR LF do.
      {"old Mac line ends", "1 9 9\r2 8 8\r\r3 x\r",
       blocks(3, 1) + " Incomplete last row: 1 of 3 numbers not written \n Stopped at line 4: not a number: x \n", 1,
       line(1, 9) + line(2, 8), line(1, 9) + line(2, 8)},
      // One run of 402 number bytes: never cut into two numbers.
      {"a token longer than the limit", "0 1 7\n1 2 7\n2 0." + std::string(400, '3') + " 7\n",
       blocks(3, 1) + " Incomplete last row: 1 of 3 numbers not written \n Stopped at line 3: not a number: 0." +
           std::string(30, '3') + " \n",
       1, line(0, 1) + line(1, 2), line(0, 7) + line(1, 7)},
      // Each column holds 2^24 + 1, 1e39, -1e39 and 1e-46; column 1 rising.
      {"values narrowed to single precision",
       "-1e39 1e39 16777217\n1e-46 -1e39 1e39\n16777217 1e-46 -1e39\n1e39 16777217 -1e-46\n", blocks(3, 1), 0,
       "-1.#INF000e+000 1.#INF000e+000\r\n0.0000000e+000 -1.#INF000e+000\r\n"
       "1.6777216e+007 0.0000000e+000\r\n1.#INF000e+000 1.6777216e+007\r\n",
       "-1.#INF000e+000 1.6777216e+007\r\n0.0000000e+000 1.#INF000e+000\r\n"
       "1.6777216e+007 -1.#INF000e+000\r\n1.#INF000e+000 0.0000000e+000\r\n"},
      {"line breaks carry no meaning", "1\n-2\n\n-3 4 -5\r\n-6 7 -8 -9\t10 -11\n-12", blocks(3, 1), 0,
       line(1, -2) + line(4, -5) + line(7, -8) + line(10, -11), line(1, -3) + line(4, -6) + line(7, -9) + line(10, -12)},
      {"ends in a sign", "1 7 0\n4 5 6 -", blocks(3, 1), 0, line(1, 7) + line(4, 5), line(1, 0) + line(4, 6)},
      {"ends in an exponent letter", "1 7 0\n4 5 6e", blocks(3, 1), 0, line(1, 7) + line(4, 5), line(1, 0) + line(4, 6)},
  };
  for (const auto& c : cases) {
    sandbox sb;
    sb.put("d", c.in);
    sb.put("p.2", "old text that must go");
    result r = sb.run("d p\n");
    EXPECT_EQ(r.out, head("d", 3) + c.after) << c.what;
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(sb.get("p.1"), c.p1) << c.what;
    EXPECT_EQ(sb.get("p.2"), c.p2) << c.what;
    EXPECT_FALSE(sb.exists("p.3")) << c.what;
  }
}

// Writes that fail, to an output file or to the console: the run says so
// where it can, and its status is 1.
TEST(Run, FailedWrites) {
  std::string many = table(20000, 3, plain);
  struct tcase {
    const char* what;
    std::string in, pre, console;  // console empty: not captured
    int stdout_to;                 // 0: a file, 1: /dev/full, 2: a pipe with no reader
  } cases[] = {
      {"output on a full disk", "1 2 0\n4 5 0\n", "ln -s /dev/full p.2",
       head("d", 3) + "\n 0 \n MM=100000  ncol=3 \n iflag=999  Failed to write file: p.2 \n", 0},
      // head reads a little of p.1 and leaves: a write finds no reader.
      {"output pipe whose reader leaves", many, "mkfifo p.1; (head -c 10 p.1 > /dev/null &)",
       head("d", 3) + "\n 0 \n MM=100000  ncol=3 \n iflag=999  Failed to write file: p.1 \n", 0},
      {"console on a full disk", "1 2\n3 4\n", "", "", 1},
      {"console into a pipe with no reader", "1 2\n3 4\n", "", "", 2},
  };
  for (const auto& c : cases) {
    // Windows programs see neither FIFOs nor a link to /dev/full as such.
    if (e2e::windows && !c.pre.empty()) continue;
    sandbox sb;
    sb.put("d", c.in);
    if (!c.pre.empty()) e2e::shell("cd " + sb.dir + " && " + c.pre);
    int out = -1, fds[2] = {-1, -1};
    if (c.stdout_to == 1) out = open("/dev/full", O_WRONLY);
    if (c.stdout_to == 2 && pipe(fds) == 0) {
      close(fds[0]);
      out = fds[1];
    }
    e2e::result r = e2e::runexe(DATAFAN_EXE, sb.dir, "d p\n", "", "", {}, out);
    if (out >= 0) close(out);
    EXPECT_EQ(r.status, 1) << c.what;
    if (!c.console.empty()) {
      EXPECT_EQ(r.out, c.console) << c.what;
    }
  }
}

TEST(Run, InputFromAPipe) {
  if (e2e::windows) GTEST_SKIP() << "a Windows program cannot open a FIFO by its name";
  long n = textio::inwindow >= (1 << 20) ? 5000 : 100;
  std::string small = table(n, 3, plain);
  ASSERT_LT(small.size(), textio::inwindow);
  // The detection ends exactly at the window's last byte, and more data
  // follow.
  std::string edge;
  for (int i = 0; i < 1999; ++i) edge += "1 ";
  edge.append(textio::inwindow - 1 - edge.size(), ' ');
  edge += "1\n";
  while (edge.size() < 2 * textio::inwindow) edge += "2 3\n";
  const ref::run edgewant = ref::whole(edge);
  ASSERT_EQ(edgewant.detectend, textio::inwindow);
  std::string pad(3000, ' '), big;
  for (int i = 0; i < 2000; ++i) big += std::to_string(i) + pad;
  struct tcase {
    const char* what;
    std::string data;
    std::string console;
    int status;
    std::string file;   // an output file
    bool made;          // whether it is there
    std::string bytes;  // then its bytes
  } cases[] = {
      // Detection replays from the buffer: the rows it read are not lost.
      {"detection within the window", small, head("fifo", 3) + blocks(3, 1), 0, "p.2", true, expect(n, 2, plain)},
      {"detection to the window's last byte: all of it replayed", edge, ref::console(edgewant, "fifo"), edgewant.status,
       "p.1", true, edgewant.files[0]},
      // Detection that reads past what the reader holds cannot go back.
      {"detection beyond the window",
       big, banner + " File: fifo opened. \n\n 2 columns detected \n Failed to rewind file: fifo \n", 1, "p.1", false,
       ""},
  };
  for (const auto& c : cases) {
    sandbox sb;
    sb.put("d", c.data);
    result r = sb.run("fifo p\n", "mkfifo fifo; (cat d > fifo 2>/dev/null &)");
    EXPECT_EQ(r.out, c.console) << c.what;
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(sb.exists(c.file), c.made) << c.what;
    if (c.made) {
      EXPECT_TRUE(sb.get(c.file) == c.bytes) << c.what;
    }
  }
}

// Bytes of every value: the run ends cleanly, whatever it finds.
TEST(Run, HostileInput) {
  sandbox g;
  std::string bin;
  for (int i = 0; i < 5000; ++i) bin += static_cast<char>((i * 7919) % 256);
  g.put("bin", "1 2\n3 4\n" + bin);
  result r = g.run("bin p\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(g.get("p.1"), line(1, 2) + line(3, 4));
  EXPECT_NE(r.out.find(" Stopped at line 3: not a number: \\x00\\xEF\\xDE"), std::string::npos) << r.out;
}

// DATAFAN_SIMD names a level or nothing: any other value ends the run
// before the banner.
TEST(Run, UnknownLevelRefused) {
  for (const char* bad : {"DATAFAN_SIMD=sse3", "DATAFAN_SIMD=", "DATAFAN_SIMD=AVX2"}) {
    sandbox sb;
    sb.put("d", "1 2\n3 4\n");
    e2e::childsetup setup;
    setup.env = {bad};
    result r = sb.run("d p\n", "", {}, setup);
    EXPECT_EQ(r.out, std::string(" ") + bad + " is not one of avx512, avx2, sse2, none \n");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(sb.exists("p.1"));
  }
}

}  // namespace
