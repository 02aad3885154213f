// SPDX-License-Identifier: MIT
// A slow, obviously right model of a whole run, computed from the input
// bytes held in memory, a byte at a time: detection, blocks, output files,
// console text and exit status. The tests and fuzz_run compare the real
// program with it byte for byte. It shares nothing with the program but
// the exact renderer (itself checked against glibc's digits).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ref {

// One reading of the grammar: 1 a number, 0 not a number, -1 the end.
struct reader {
  const std::string& d;
  std::size_t pos = 0;
  std::size_t start = 0;  // where the last reading began, after white space
  int read(double& v);
  long line() const;  // 1 + line ends (LF, CR LF, a lone CR) before pos
  // Up to 32 bytes from start, to white space or the end, bytes other than
  // 0x21-0x7E as \xHH.
  std::string token() const;
};

// The message of a run whose data stopped at a token that is not a number.
std::string stopped(const reader& r);

// The value text, exactly: specials, zeros, then the exact decimal path.
std::string render(float f);

// The same for a double kept whole: 17 digits, "%23.16e"'s shape.
std::string renderd(double v);

// What the command line changes: a given column count, values kept in
// double precision, LF line ends, a quiet console; and which words it
// gave (their prompts are then not shown).
struct settings {
  int columns = 0;
  bool dbl = false, lf = false, quiet = false;
  bool filegiven = false, prefixgiven = false;
};

struct run {
  int ncol = 0;
  std::string detecttext;     // what the detection prints
  std::string transfertext;   // what the block transfer prints (ncol > 0)
  std::string reports;        // its end-of-run reports alone (in transfertext too)
  std::vector<std::string> files;  // output file i at files[i - 1]
  int status = 0;
  std::size_t detectend = 0;  // bytes the detection took
};

// The run on input bytes d.
run whole(const std::string& d, const settings& how = {});

// The console of the real executable answered with name and prefix, when
// the input opens.
std::string console(const run& r, const std::string& name, const settings& how = {});

}  // namespace ref
