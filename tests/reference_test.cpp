// SPDX-License-Identifier: MIT
// The whole-run reference (reference.cpp) against runs worked out by hand:
// the model that the end-to-end suites, the sweep and the fuzzers compare
// the program with is itself checked here, not only found to agree with
// the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reference.h"

namespace {

std::string blockhead(int blk, int ncol) {
  return "\n " + std::to_string(blk) + " \n MM=100000  ncol=" + std::to_string(ncol) + " \n";
}

TEST(OracleWholeRun, HandWorkedRuns) {
  std::string rows100000;
  for (int r = 0; r < 100000; ++r) rows100000 += std::to_string(r) + " 0\n";
  struct tcase {
    const char* what;
    std::string in;
    ref::settings how;
    int ncol;
    std::string detecttext, transfertext;
    std::vector<std::string> files;  // none given: not compared, unless no count was found
    int status;
  } cases[] = {
      {"three columns, CR LF, exponents", "0 1.5 -2\r\n0.5 2.5 -3e-2\r\n1 1e10 7\r\n", {}, 3,
       "\n 3 columns detected \n", blockhead(0, 3) + " iflag=999 \n",
       {"0.0000000e+000 1.5000000e+000\r\n5.0000000e-001 2.5000000e+000\r\n1.0000000e+000 1.0000000e+010\r\n",
        "0.0000000e+000 -2.0000000e+000\r\n5.0000000e-001 -2.9999999e-002\r\n1.0000000e+000 7.0000000e+000\r\n"},
       0},
      // Rows of three: slots 0, 3, 6 rise (1, 2, 3); slots 0, 2, 4, 6 do not.
      {"a token that is not a number cuts the last row", "1 2 3\n2 5 6\n3 -2.5 oops\n", {}, 3,
       "\n 3 columns detected \n",
       blockhead(0, 3) +
           " iflag=999 \n Incomplete last row: 2 of 3 numbers not written \n Stopped at line 3: not a number: oops \n",
       {"1.0000000e+000 2.0000000e+000\r\n2.0000000e+000 5.0000000e+000\r\n",
        "1.0000000e+000 3.0000000e+000\r\n2.0000000e+000 6.0000000e+000\r\n"},
       1},
      {"a falling first column", "5 1\n4 1\n3 1\n", {}, 0, "\n No column count detected \n", "", {}, 1},
      {"a header line", "\n# t x y\n1 2 3\n", {}, 0,
       "\n No column count detected \n Stopped at line 2: not a number: # \n", "", {}, 1},
      {"a lone CR ends a line", "1 9\r2 8\r\rx\r", {}, 2, "\n 2 columns detected \n",
       blockhead(0, 2) + " iflag=999 \n Stopped at line 4: not a number: x \n",
       {"1.0000000e+000 9.0000000e+000\r\n2.0000000e+000 8.0000000e+000\r\n"}, 1},
      {"narrowing, underflow and overflow", "16777217 1e-46\n1e39 -1e39\n", {}, 2, "\n 2 columns detected \n",
       blockhead(0, 2) + " iflag=999 \n", {"1.6777216e+007 0.0000000e+000\r\n1.#INF000e+000 -1.#INF000e+000\r\n"}, 0},
      // -d, --lf, -n 2: an 18th digit of exactly 5 rounds up.
      {"double precision, LF, a given count", "0.1 1000000000000000.25\n1e23 -0\n", {2, true, true}, 2,
       "\n 2 columns given \n", blockhead(0, 2) + " iflag=999 \n",
       {"1.0000000000000001e-001 1.0000000000000003e+015\n9.9999999999999992e+022 0.0000000000000000e+000\n"}, 0},
      {"exactly one block: an empty second follows", rows100000, {}, 2, "\n 2 columns detected \n",
       blockhead(0, 2) + blockhead(1, 2) + " iflag=999 \n", {}, 0},
  };
  for (const auto& c : cases) {
    ref::run r = ref::whole(c.in, c.how);
    EXPECT_EQ(r.ncol, c.ncol) << c.what;
    EXPECT_EQ(r.detecttext, c.detecttext) << c.what;
    EXPECT_EQ(r.transfertext, c.transfertext) << c.what;
    EXPECT_EQ(r.status, c.status) << c.what;
    if (!c.files.empty() || !c.ncol) {
      EXPECT_EQ(r.files, c.files) << c.what;
    }
  }
}

// The console around those texts: the banner, the prompts and the echo of
// the name, for a run that types both words and for one that gives them.
TEST(OracleWholeRun, Console) {
  const std::string banner =
      "\n datafan   ver 1.0  Nov 3, 2006 \n by the datafan developers \n"
      "\n This program is a conversion utility for a data file "
      "\n that has all of its data in either a single column or row.\n\n";
  const std::string run = "\n 0 \n MM=100000  ncol=2 \n iflag=999 \n";
  ref::run r = ref::whole("1 2\n3 4\n");
  EXPECT_EQ(ref::console(r, "d"), banner + "\n\n Enter input filename:\n File: d opened. \n\n 2 columns detected \n" +
                                      "\n\n Enter output filename prefix: (example:  testdata )\n\n\n ncol=2 \n" + run);
  ref::settings given;
  given.filegiven = given.prefixgiven = true;
  EXPECT_EQ(ref::console(r, "d", given), banner + " File: d opened. \n\n 2 columns detected \n\n\n ncol=2 \n" + run);
  ref::settings quiet = given;
  quiet.quiet = true;
  EXPECT_EQ(ref::console(r, "d", quiet), "");
  ref::run failed = ref::whole("1 2\n3 x\n");
  EXPECT_EQ(ref::console(failed, "d", quiet),
            " Incomplete last row: 1 of 2 numbers not written \n Stopped at line 2: not a number: x \n");
}

}  // namespace
