// SPDX-License-Identifier: MIT
#include "driver/run.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver/options.h"
#include "driver/prompt.h"
#include "split/detect.h"
#include "split/state.h"
#include "split/transfer.h"
#include "textio/read/word.h"
#include "textio/simd.h"
#include "textio/system/system.h"

namespace driver {

using split::names;
using split::ncol;

using textio::sys::fileid;

// Opens the input for raw bytes; a directory counts as a failure to open.
// Standard input (FILE - on the command line) is read as it is.
static bool openinput(fileid& id, bool standardinput) {
  int fd = standardinput ? textio::sys::openstdin(id) : textio::sys::openread(names[0].c_str(), id);
  if (fd < 0) return false;
  textio::inopen(split::in, fd);
  return true;
}

// Closes the outputs opened so far and removes those the run created, for
// a run that fails before the transfer: it leaves no new files behind.
static void dropoutputs(const bool* created) {
  // All are closed first: Windows removes no file that is still open, and
  // links may have made two names one file.
  bool made[split::nslot] = {};
  for (int i = 1; i < ncol; ++i) {
    if (split::outfd[i] < 0) continue;
    textio::sys::closefile(split::outfd[i]);
    split::outfd[i] = -1;
    made[i] = created[i];
  }
  for (int i = 1; i < ncol; ++i)
    if (made[i]) textio::sys::removefile(names[i].c_str());
}

// Builds the output names, refuses any that is the input file itself (by
// any path or link) or the file that standard output writes to, creates
// them all, refuses two names of one file, asks of each whether it can be
// emptied, and only then empties them. A run that fails here removes the
// files it created; every file that was there keeps its content, unless an
// emptying fails that the system did not refuse in advance (the manual
// says which): the files emptied before it are empty then.
static int makeoutputs(const std::string& prefix, const fileid& input) {
  for (int i = 1; i < ncol; ++i) {
    names[i] = prefix;
    names[i] += '.';
    names[i] += std::to_string(i);
  }
  // Standard output into a file or a pipe that is also an output would mix
  // the console's text into the data; a terminal or /dev/null would not.
  fileid console;
  bool hasconsole = textio::sys::fdid(1, console) && (console.regular || console.pipe);
  for (int i = 1; i < ncol; ++i) {
    fileid id;
    if (!textio::sys::nameid(names[i].c_str(), id)) continue;
    if (textio::sys::samefile(id, input)) {
      std::printf(" Output file %s is the input file \n", names[i].c_str());
      return 1;
    }
    if (hasconsole && textio::sys::samefile(id, console)) {
      std::printf(" Output file %s is the console output \n", names[i].c_str());
      return 1;
    }
  }
  fileid out[split::nslot];
  bool created[split::nslot] = {};
  auto cannotcreate = [&](int i) {
    std::printf(" Failed to create file: %s \n", names[i].c_str());
    dropoutputs(created);
    return 1;
  };
  for (int i = 1; i < ncol; ++i) {
    split::outfd[i] = textio::sys::opencreate(names[i].c_str(), out[i], created[i]);
    if (split::outfd[i] < 0) return cannotcreate(i);
  }
  // Two names that links make one file would write over each other.
  for (int i = 1; i < ncol; ++i)
    for (int j = 1; j < i; ++j)
      if (out[i].regular && textio::sys::samefile(out[i], out[j])) {
        std::printf(" Output files %s and %s are the same file \n", names[j].c_str(), names[i].c_str());
        dropoutputs(created);
        return 1;
      }
  for (int i = 1; i < ncol; ++i)
    if (!textio::sys::cantruncate(split::outfd[i], out[i])) return cannotcreate(i);
  // A file the run made is empty already.
  for (int i = 1; i < ncol; ++i)
    if (!created[i] && !textio::sys::truncatefile(split::outfd[i], out[i])) return cannotcreate(i);
  return 0;
}

// DATAFAN_SIMD caps the instruction-set level (the only variable read):
// each level gives the same bytes, so it is for comparing speed and for
// tests. False after saying why, for a name that is no level.
static bool setlevel() {
  const char* name = std::getenv("DATAFAN_SIMD");
  if (!name) return true;
  textio::simd l;
  if (!textio::simdparse(name, l)) {
    std::printf(" DATAFAN_SIMD=%s is not one of avx512, avx2, sse2, none \n", name);
    return false;
  }
  textio::simdcap(l);
  return true;
}

// A failed read of standard input is no end of it: a word taken as missing
// would name other files (the prefix empty, say).
static int stdinfailed() {
  std::printf(" Failed to read standard input \n");
  return 1;
}

int run(const options& opt) {
  if (!setlevel()) return 1;
  split::mode = {opt.quiet, opt.dbl, opt.lf};
  bool quiet = opt.quiet;
  textio::wordinput words;
#if defined(_WIN32)
  words.quoted = true;
#endif
  // Words from the command line need no line editor.
  if (!opt.hasfile || !opt.hasprefix) startediting(words);
  if (!quiet) {
    std::printf("\n datafan   ver 1.0  Nov 3, 2006 ");
    std::printf("\n by the datafan developers \n");
    std::printf("\n This program is a conversion utility for a data file ");
    std::printf("\n that has all of its data in either a single column or row.\n\n");
  }
  if (opt.hasfile) {
    names[0] = opt.file;
  } else {
    if (!quiet) std::printf("\n\n Enter input filename:\n");
    textio::readword(words, names[0]);
    if (words.failed) return stdinfailed();
  }

  fileid input;
  if (!openinput(input, opt.hasfile && opt.file == "-")) {
    std::printf(" Failed to open file: %s \n", names[0].c_str());
    return 1;
  }
  if (!quiet) std::printf(" File: %s opened. \n", names[0].c_str());

  if (opt.columns) {
    // A given count: nothing is read before the transfer.
    ncol = opt.columns;
    if (!quiet) std::printf("\n %lld columns given \n", static_cast<long long>(ncol));
  } else if (split::detect() != 0) {
    return 1;
  }

  std::string prefix;
  if (opt.hasprefix) {
    prefix = opt.prefix;
  } else {
    if (!quiet) std::printf("\n\n Enter output filename prefix: (example:  testdata )\n");
    // When the data come through standard input itself (a pipe named
    // /dev/stdin), whatever follows there is data: a word taken from it
    // would be a number lost. Standard input has then ended for the words.
    fileid stdinid;
    if (!(input.pipe && textio::sys::fdid(0, stdinid) && textio::sys::samefile(stdinid, input)))
      textio::readword(words, prefix);
    if (words.failed) return stdinfailed();
  }
  if (makeoutputs(prefix, input) != 0) return 1;

  if (!quiet) std::printf("\n\n ncol=%lld \n", static_cast<long long>(ncol));
  return split::transfer();
}

}  // namespace driver
