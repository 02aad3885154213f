// SPDX-License-Identifier: MIT
#include "reference.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "exactrender.h"
#include "textio/write/render.h"

namespace ref {

namespace {
bool ws(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool digit(int c) { return c >= '0' && c <= '9'; }
}  // namespace

int reader::read(double& v) {
  // Past the end this yields -1, which no byte test accepts; the unsigned char cast keeps bytes
  // above 0x7F from also turning negative.
  auto at = [&](std::size_t i) { return i < d.size() ? static_cast<unsigned char>(d[i]) : -1; };
  while (ws(at(pos))) ++pos;
  start = pos;
  // Only white space was left, so the reading reports the end.
  if (pos >= d.size()) return -1;
  std::string tok;
  if (at(pos) == '+' || at(pos) == '-') tok += d[pos++];
  std::size_t first = pos;
  // A byte the token would take beyond 349 after the sign makes the whole
  // run no number, and the reading takes nothing.
  bool toolong = false;
  auto take = [&](bool ok) {
    if (!ok) return false;
    // The check comes before the byte is taken, so at most 349 bytes follow the sign, and any
    // further byte the grammar wants marks the run too long.
    if (pos - first >= 349) {
      toolong = true;
      return false;
    }
    tok += d[pos++];
    return true;
  };
  int digits = 0;
  while (take(digit(at(pos)))) ++digits;
  if (take(at(pos) == '.'))
    while (take(digit(at(pos)))) ++digits;
  // An exponent is only looked for after at least one mantissa digit, so ".e5" stops at the "e"
  // with no digits.
  if (digits && take(at(pos) == 'e' || at(pos) == 'E')) {
    take(at(pos) == '+' || at(pos) == '-');
    while (take(digit(at(pos)))) {
    }
  }
  if (toolong) {
    // Rewinding to start lets line() and token() report the run from its first byte.
    pos = start;
    return 0;
  }
  // A run with no digits, such as a lone "-" or ".", is no number unless it reached the end of the
  // data, which then counts as the end.
  if (!digits) return pos >= d.size() ? -1 : 0;
  v = std::strtod(tok.c_str(), nullptr);  // takes "1e" and "1e+" as 1
  return 1;
}

long reader::line() const {
  // LF, CR LF and a lone CR each end a line.
  long n = 1;
  // A CR always counts; an LF counts only when no CR precedes it. For "a\r\nb" with pos at "b",
  // the CR counts and the LF does not, giving 2.
  for (std::size_t i = 0; i < pos; ++i) n += d[i] == '\r' || (d[i] == '\n' && (i == 0 || d[i - 1] != '\r'));
  return n;
}

std::string reader::token() const {
  std::string s;
  // Stops at 32 bytes, white space or the end, whichever comes first.
  for (std::size_t i = start; i < d.size() && i < start + 32 && !ws(static_cast<unsigned char>(d[i])); ++i) {
    auto c = static_cast<unsigned char>(d[i]);
    if (c >= 0x21 && c <= 0x7E) {
      s += static_cast<char>(c);
    } else {
      char h[8];
      std::snprintf(h, sizeof h, "\\x%02X", c);
      s += h;
    }
  }
  return s;
}

std::string stopped(const reader& r) {
  return " Stopped at line " + std::to_string(r.line()) + ": not a number: " + r.token() + " \n";
}

std::string render(float f) {
  std::uint32_t b = std::bit_cast<std::uint32_t>(f);
  std::string sign = b >> 31 ? "-" : "";
  if ((b & 0x7FFFFFFF) == 0x7F800000) return sign + "1.#INF000e+000";
  // Zero of either sign returns the same unsigned text, so -0 prints as 0.
  if ((b & 0x7FFFFFFF) == 0) return "0.0000000e+000";
  char t[32];
  return std::string(t, textio::putexact(t, static_cast<double>(f)));
}

std::string renderd(double v) {
  std::uint64_t b = std::bit_cast<std::uint64_t>(v);
  std::string sign = b >> 63 ? "-" : "";
  if ((b & ~(std::uint64_t{1} << 63)) == 0x7FF0000000000000ULL) return sign + "1.#INF000000000000e+000";
  if ((b & ~(std::uint64_t{1} << 63)) == 0) return "0.0000000000000000e+000";
  char t[40];
  return std::string(t, textio::putexact17(t, v));
}

run whole(const std::string& d, const settings& how) {
  run r;
  if (how.columns) {
    r.ncol = how.columns;
    r.detecttext = "\n " + std::to_string(r.ncol) + " columns given \n";
  }
  reader in{d};
  // Detection: the numbers before the first reading that yields none.
  std::vector<double> w;
  int last = 1;
  double v;
  while (!how.columns && w.size() < 2000 && (last = in.read(v)) == 1) w.push_back(v);
  r.detectend = in.pos;
  // top is the last index used, capped at 1997.
  int top = static_cast<int>(w.size()) - 1 < 1997 ? static_cast<int>(w.size()) - 1 : 1997;
  // The smallest stride from 2 to 79 whose slots 0, j, 2j, ... never fall wins. For 1 2 3 2 5 6 3
  // -2.5, stride 2 sees 1 3 5 3 and fails, while stride 3 sees 1 2 3 and gives 3. Fewer than three
  // numbers leave no count.
  for (int j = 2; j <= 79 && j <= top && !r.ncol; ++j) {
    bool rises = true;
    for (int k = j; k <= top; k += j) rises = rises && w[k] >= w[k - j];
    if (rises) r.ncol = j;
  }
  if (!r.ncol) {
    r.detecttext = "\n No column count detected \n";
    // Only a reading that found a non-number, not the end or the 2000 cap, adds the stopped
    // message.
    if (last == 0) r.detecttext += stopped(in);
    r.status = 1;
    return r;
  }
  if (!how.columns) r.detecttext = "\n " + std::to_string(r.ncol) + " columns detected \n";

  // Transfer, from the first byte again: whole rows only.
  reader again{d};
  std::vector<double> row(r.ncol);  // each value as the store holds it
  // File i pairs column 0 with column i.
  r.files.assign(r.ncol - 1, "");
  std::string& t = r.transfertext;
  long cut = 0;
  int stop = 1;
  // Each block's header is written before its rows are read, so exactly 100000 rows also print an
  // empty second block.
  for (long blk = 0, rows = 0; stop == 1; ++blk) {
    t += "\n " + std::to_string(blk) + " \n MM=100000  ncol=" + std::to_string(r.ncol) + " \n";
    for (rows = 0; rows < 100000 && stop == 1; ++rows) {
      for (int k = 0; k < r.ncol; ++k) {
        if ((stop = again.read(v)) != 1) {
          t += " iflag=999 ";
          // cut counts the numbers read into the unfinished row; 0 means the data ended on a row
          // boundary.
          cut = k;
          break;
        }
        // Without dbl the value is narrowed to float, so the text shows what single precision
        // holds.
        row[k] = how.dbl ? v : static_cast<double>(static_cast<float>(v));
      }
      if (stop != 1) break;
      auto text = [&](double x) { return how.dbl ? renderd(x) : render(static_cast<float>(x)); };
      // The first value starts a line of every file: rendered once.
      const std::string first = text(row[0]) + " ";
      for (int i = 1; i < r.ncol; ++i) {
        std::string& file = r.files[i - 1];
        file += first;
        file += text(row[i]);
        file += how.lf ? "\n" : "\r\n";
      }
    }
  }
  t += "\n";
  if (cut) r.reports += " Incomplete last row: " + std::to_string(cut) + " of " + std::to_string(r.ncol) + " numbers not written \n";
  if (stop == 0) r.reports += stopped(again);
  t += r.reports;
  r.status = cut || stop == 0;
  return r;
}

std::string console(const run& r, const std::string& name, const settings& how) {
  // Quiet shows only the reports once a count exists, and otherwise the detection failure.
  if (how.quiet) return r.ncol ? r.reports : r.detecttext;  // only failures and the reports
  std::string s =
      "\n datafan   ver 1.0  Nov 3, 2006 \n by the datafan developers \n"
      "\n This program is a conversion utility for a data file "
      "\n that has all of its data in either a single column or row.\n\n";
  if (!how.filegiven) s += "\n\n Enter input filename:\n";
  s += " File: " + name + " opened. \n" + r.detecttext;
  if (r.ncol) {
    if (!how.prefixgiven) s += "\n\n Enter output filename prefix: (example:  testdata )\n";
    s += "\n\n ncol=" + std::to_string(r.ncol) + " \n" + r.transfertext;
  }
  return s;
}

}  // namespace ref
