// SPDX-License-Identifier: MIT
// Number text as programs really print it, and tokens of every shape the
// grammar has, for the readers' checks and the number-reading fuzzer.
//
// printed() writes what printf's families make of values over the whole
// double range (widths, padding, forced signs, precisions up to 40), long
// mantissas and digit runs of every length up to the token limit;
// shaped() writes the token sign? digits{a} (. digits{b})? (e sign?
// digits{c})? with digits chosen to land on both sides of 2^53 and 10^19,
// the limits of the readers' fast conversion.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace numgen {

inline std::string digitrun(std::mt19937_64& g, int n) {
  std::string d;
  for (int i = 0; i < n; ++i) d += static_cast<char>('0' + g() % 10);
  return d;
}

// A finite double: its exponent field uniform over the whole range
// (subnormals and zeros included), or a value of a plain size.
inline double anyvalue(std::mt19937_64& g) {
  switch (g() % 4) {
    case 0: {
      std::uint64_t b = g() & ~(std::uint64_t{0x7FF} << 52);
      return std::bit_cast<double>(b | (g() % 0x7FF) << 52);
    }
    case 1: return static_cast<double>(static_cast<std::int64_t>(g() % 2000001) - 1000000) / 1000.0;
    case 2: return std::ldexp(static_cast<double>(g() >> 11), static_cast<int>(g() % 140) - 120);
    default: return static_cast<double>(g() % 100000) * (g() % 2 ? 1e-7 : 1.0);
  }
}

// How one column is printed: a printf conversion with its flags, width and
// precision, or one of the kinds printf has no conversion for.
struct format {
  enum kind { conv, integer, longmantissa, runofdigits } k = conv;
  std::string spec;  // for conv and integer
};

inline format anyformat(std::mt19937_64& g) {
  format f;
  std::string flags;
  for (char c : {'-', '+', ' ', '0', '#'})
    if (g() % 5 == 0) flags += c;
  std::string width = g() % 3 ? std::to_string(g() % 41) : "";
  switch (g() % 8) {
    case 0:
    case 1:
    case 2: {
      // Any floating conversion, the default precision or 0 to 40.
      std::string prec = g() % 4 ? "." + std::to_string(g() % 41) : "";
      f.spec = "%" + flags + width + prec + "feEgGfee"[g() % 8];
      return f;
    }
    case 3: {
      // The usual columns of instruments and simulations.
      const char* common[] = {"%.7e", "%14.7e", "%f", "%.6f", "%018.1f", "%032.15f", "%13.4f", "%.16e", "%g", "%.17g"};
      f.spec = common[g() % 10];
      return f;
    }
    case 4:
      f.k = format::integer;
      f.spec = "%" + flags + width + "lld";
      return f;
    case 5: f.k = format::longmantissa; return f;
    case 6: f.k = format::runofdigits; return f;
    default:
      f.k = format::integer;
      f.spec = "%lld";
      return f;
  }
}

// One token printed with f, padding included.
inline std::string print(const format& f, std::mt19937_64& g) {
  char out[512];
  switch (f.k) {
    case format::conv: std::snprintf(out, sizeof out, f.spec.c_str(), anyvalue(g)); return out;
    case format::integer: {
      long long v = static_cast<long long>(g() >> (g() % 64));
      std::snprintf(out, sizeof out, f.spec.c_str(), g() % 2 ? -v : v);
      return out;
    }
    case format::longmantissa: {
      // 20 to 60 digits, as arbitrary-precision programs print.
      std::string t = g() % 3 ? "" : "-";
      std::string d = digitrun(g, 20 + static_cast<int>(g() % 41));
      d.insert(g() % (d.size() + 1), 1, '.');
      t += d;
      if (g() % 2) t += "e" + std::to_string(static_cast<int>(g() % 701) - 350);
      return t;
    }
    default: {
      // Any length up to past the token limit.
      std::string t = digitrun(g, 1 + static_cast<int>(g() % 352));
      if (g() % 2) t.insert(g() % (t.size() + 1), 1, '.');
      if (g() % 3 == 0) t.insert(0, 1, "+-"[g() % 2]);
      return t;
    }
  }
}

inline std::string printed(std::mt19937_64& g) { return print(anyformat(g), g); }

// White space after a token: each class, CR LF, runs of blanks.
inline std::string separator(std::mt19937_64& g) {
  static const char* const seps[] = {" ", "  ", "\t", "\n", "\r\n", "\r", "\v", "\f", "   ", " \n"};
  return seps[g() % 10];
}

// A token's form: sign? digits{a} (. digits{b})? (e sign? digits{c})?.
struct shape {
  int sign = 0;  // 0 none, 1 '+', 2 '-'
  int a = 0;
  bool point = false;
  int b = 0;
  bool exp = false;
  int esign = 0;  // 0 none, 1 '+', 2 '-'
  int c = 0;
  int length() const { return (sign > 0) + a + (point ? 1 + b : 0) + (exp ? 1 + (esign > 0) + c : 0); }
};

// Mantissa digits: the kinds of digit string shaped() writes.
constexpr int digitkinds = 8;
// Exponent digits.
constexpr int expkinds = 6;

// n digits of kind k: random, zero-padded random, all nines, a power of
// ten, and zero-padded 2^53, 2^53 + 1, 10^19 - 1 and 10^19 (their last n
// digits where n is shorter).
inline std::string mantissadigits(std::mt19937_64& g, int n, int k) {
  auto padded = [&](const std::string& v) {
    return n >= static_cast<int>(v.size()) ? std::string(n - v.size(), '0') + v : v.substr(v.size() - n);
  };
  switch (k) {
    case 0: return digitrun(g, n);
    case 1: return std::string(n / 2, '0') + digitrun(g, n - n / 2);
    case 2: return std::string(n, '9');
    case 3: return n ? "1" + std::string(n - 1, '0') : "";
    case 4: return padded("9007199254740992");
    case 5: return padded("9007199254740993");
    case 6: return padded("9999999999999999999");
    default: return padded("10000000000000000000");
  }
}

// n exponent digits of kind k: random, zero-padded 22 and 23 (the
// exact powers' edge), 308 and 325 (the double range's), all nines.
inline std::string exponentdigits(std::mt19937_64& g, int n, int k) {
  static const char* const values[] = {"", "22", "23", "308", "325", ""};
  if (k == 0) return digitrun(g, n);
  if (k == 5) return std::string(n, '9');
  std::string v = values[k];
  return n >= static_cast<int>(v.size()) ? std::string(n - v.size(), '0') + v : v.substr(v.size() - n);
}

inline std::string shaped(std::mt19937_64& g, const shape& s, int digitkind, int expkind, char letter) {
  std::string t;
  if (s.sign) t += "+-"[s.sign - 1];
  std::string d = mantissadigits(g, s.a + s.b, digitkind);
  t += d.substr(0, s.a);
  if (s.point) t += "." + d.substr(s.a);
  if (s.exp) {
    t += letter;
    if (s.esign) t += "+-"[s.esign - 1];
    t += exponentdigits(g, s.c, expkind);
  }
  return t;
}

// A random shape of at most maxlen bytes (at least one byte).
inline shape anyshape(std::mt19937_64& g, int maxlen) {
  for (;;) {
    shape s;
    s.sign = static_cast<int>(g() % 3);
    s.a = static_cast<int>(g() % 21);
    s.point = g() % 4 != 0;
    s.b = s.point ? static_cast<int>(g() % 21) : 0;
    s.exp = g() % 2;
    s.esign = s.exp ? static_cast<int>(g() % 3) : 0;
    s.c = s.exp ? static_cast<int>(g() % 6) : 0;
    int len = s.length();
    if (len > 0 && len <= maxlen) return s;
  }
}

}  // namespace numgen
