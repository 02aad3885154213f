// SPDX-License-Identifier: MIT
#include "driver/options.h"

#include <cstddef>

#include "textio/byteclass.h"

namespace driver {

#ifndef DATAFAN_VERSION
// The build may define the version string; without it, --version prints "datafan unknown".
#define DATAFAN_VERSION "unknown"
#endif

const char* const versiontext = "datafan " DATAFAN_VERSION "\n";

const char* const usagetext =
    "Usage: datafan [OPTIONS] FILE [PREFIX]\n"
    "       datafan                 (asks for FILE and PREFIX)\n"
    "Splits FILE, rows of numbers whose first column never decreases, into\n"
    "PREFIX.1, PREFIX.2, ...: one two-column file for each column after the\n"
    "first. FILE - is standard input; PREFIX is then required. A missing\n"
    "PREFIX is asked for.\n"
    "\n"
    "  -n, --columns N  N columns a row (2 to 79), not detected\n"
    "  -d, --double     keep double precision: 17 significant digits\n"
    "      --lf         end output lines with LF alone (default CR LF)\n"
    "  -q, --quiet      show only failures and the end-of-run reports\n"
    "  -h, --help       show this help and exit\n"
    "  -V, --version    show the version and exit\n"
    "  --               end of the options\n";

namespace {

// A word of the command line as one line of text: bytes other than 0x20 to
// 0x7E as \xHH.
std::string shown(const std::string& w) {
  // Each byte outside the shown range becomes four characters from its two nibbles: a line feed,
  // 0x0A, gives u >> 4 = 0 and u & 15 = 10, so "\x0A".
  static const char hex[] = "0123456789ABCDEF";
  std::string s;
  for (char c : w) {
    auto u = static_cast<unsigned char>(c);
    if (u == ' ' || textio::isvisible(u)) {
      s += c;
    } else {
      s += "\\x";
      s += hex[u >> 4];
      s += hex[u & 15];
    }
  }
  return s;
}

// A column count: decimal digits only, 2 to 79.
bool columncount(const std::string& s, int& n) {
  // At most three characters keeps n small before the range check; leading zeros still pass, so
  // "079" gives 79, while "1000" is refused here.
  if (s.empty() || s.size() > 3) return false;
  n = 0;
  for (char c : s) {
    if (!textio::isdig(static_cast<unsigned char>(c))) return false;
    n = n * 10 + (c - '0');
  }
  // Digits that are all valid but out of range fail only here: "1" or "80" leaves n set to 1 or 80
  // and returns false.
  return n >= 2 && n <= 79;
}

}  // namespace

parsed parseoptions(const std::vector<std::string>& args, options& o, std::string& why) {
  std::vector<const std::string*> words;
  bool help = false, version = false;
  auto setcolumns = [&](const std::string& opt, const std::string& v) {
    if (columncount(v, o.columns)) return true;
    why = "option " + opt + " needs a column count from 2 to 79, not '" + shown(v) + "'";
    return false;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // After "--" every argument is a word, even one that begins with '-'.
    if (a == "--") {
      for (++i; i < args.size(); ++i) words.push_back(&args[i]);
      break;
    }
    if (a.size() < 2 || a[0] != '-') {  // "-" alone is standard input
      words.push_back(&a);
      continue;
    }
    if (a[1] == '-') {
      // "--columns=5" splits into the name "--columns" and the value "5"; with no '=', eq is npos
      // and substr keeps the whole word as the name.
      std::size_t eq = a.find('=');
      std::string name = a.substr(0, eq);
      bool hasvalue = eq != std::string::npos;
      if (name == "--columns") {
        // With no '=' the value is the next argument, so a trailing "--columns" has none to take.
        if (!hasvalue && i + 1 == args.size()) {
          why = "option --columns needs a value";
          return parsed::usage;
        }
        if (!setcolumns(name, hasvalue ? a.substr(eq + 1) : args[++i])) return parsed::usage;
        continue;
      }
      bool* flag = name == "--double"    ? &o.dbl
                   : name == "--lf"      ? &o.lf
                   : name == "--quiet"   ? &o.quiet
                   : name == "--help"    ? &help
                   : name == "--version" ? &version
                                         : nullptr;
      if (!flag) {
        why = "unknown option '" + shown(name) + "'";
        return parsed::usage;
      }
      // A flag given a value, as in "--quiet=1", is refused rather than ignored.
      if (hasvalue) {
        why = "option " + shown(name) + " takes no value";
        return parsed::usage;
      }
      *flag = true;
      continue;
    }
    // Short options, several in one word (-dq); -n takes the rest of the
    // word or the next one.
    for (std::size_t k = 1; k < a.size(); ++k) {
      char c = a[k];
      // -n ends the word: "-dn5" sets double precision, then reads "5" as the count, and the break
      // skips the rest of the word.
      if (c == 'n') {
        if (k + 1 < a.size()) {
          if (!setcolumns("-n", a.substr(k + 1))) return parsed::usage;
        } else if (i + 1 < args.size()) {
          if (!setcolumns("-n", args[++i])) return parsed::usage;
        } else {
          why = "option -n needs a value";
          return parsed::usage;
        }
        break;
      }
      bool* flag = c == 'd' ? &o.dbl : c == 'q' ? &o.quiet : c == 'h' ? &help : c == 'V' ? &version : nullptr;
      if (!flag) {
        why = "unknown option '-" + shown(std::string(1, c)) + "'";
        return parsed::usage;
      }
      *flag = true;
    }
  }
  // Help and version are answered only once every argument has parsed, so an unknown option after
  // them still gives a usage error; help wins over version.
  if (help) return parsed::help;
  if (version) return parsed::version;
  if (words.size() > 2) {
    why = "too many arguments (FILE and PREFIX at most)";
    return parsed::usage;
  }
  if (!words.empty()) {
    o.hasfile = true;
    o.file = *words[0];
  }
  if (words.size() == 2) {
    o.hasprefix = true;
    o.prefix = *words[1];
  }
  // With the data on standard input, a PREFIX asked for there would be read from the data.
  if (o.hasfile && o.file == "-" && !o.hasprefix) {
    why = "FILE - (standard input) needs a PREFIX: the data take standard input";
    return parsed::usage;
  }
  return parsed::run;
}

}  // namespace driver
