// SPDX-License-Identifier: MIT
// Number reading: the grammar's cases, reading after reading, and the
// conversion against strtod on many random tokens.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cmath>
#include <cstring>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "files.h"
#include "textio/read/instream.h"
#include "textio/read/number.h"
#include "textio/simd.h"

namespace {

// A stream over the given bytes, through a real file descriptor.
struct bytesfile {
  e2e::tempfile file;
  std::unique_ptr<textio::instream> own = std::make_unique<textio::instream>();  // large: not on the stack
  textio::instream& s = *own;
  explicit bytesfile(const std::string& bytes) : file(bytes) {
    int fd = file.openread();
    EXPECT_GE(fd, 0);
    textio::inopen(s, fd);
  }
  ~bytesfile() { textio::sys::closefile(s.fd); }
};

std::string show(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

// The readings until the end, or until a failure repeats at one byte:
// numbers as %.17g, "fail:C" for a result of 0 with stop byte C, "good"
// when the same failure comes again, "end" for -1.
std::string readings(const std::string& bytes) {
  bytesfile f(bytes);
  std::string out;
  long lastfail = -1;
  for (int i = 0; i < 100; ++i) {
    double v = 12345;
    int r = textio::readnum(f.s, v);
    if (!out.empty()) out += ' ';
    if (r == 1) {
      out += show(v);
      lastfail = -1;
    } else if (r == -1) {
      out += "end";
      break;
    } else {
      long pos = static_cast<long>(f.s.pos);
      if (pos == lastfail) {
        out += "good";
        break;
      }
      unsigned char c = f.s.buf[f.s.pos];
      out += "fail:";
      if (c >= 0x21 && c < 0x7F)
        out += static_cast<char>(c);
      else {
        char h[8];
        std::snprintf(h, sizeof h, "0x%02X", c);
        out += h;
      }
      lastfail = pos;
    }
  }
  return out;
}

TEST(NumberReading, GrammarTable) {
  struct row {
    std::string in, want;
  } rows[] = {
      {"12 34\r\n56", "12 34 56 end"},
      {"7", "7 end"},
      {"", "end"},
      {" \t\r\n\v\f", "end"},
      {".5", "0.5 end"},
      {"5.", "5 end"},
      {"-.5", "-0.5 end"},
      {"+5", "5 end"},
      {"00012", "12 end"},
      {"1e3 1E3 1e+3", "1000 1000 1000 end"},
      {"5.e3", "5000 end"},
      {"1-2", "1 -2 end"},
      {"1e2.5", "100 0.5 end"},
      {"1.5.3", "1.5 0.29999999999999999 end"},
      {"2.5E-2x", "0.025000000000000001 fail:x good"},
      {"1e", "1 end"},
      {"1e+", "1 end"},
      {"1ex", "1 fail:x good"},
      {"1e-x", "1 fail:x good"},
      {"12,34", "12 fail:, good"},
      {"1d5", "1 fail:d good"},
      {"0x1A", "0 fail:x good"},
      {"abc", "fail:a good"},
      {"inf", "fail:i good"},
      {"nan", "fail:n good"},
      {"NaN", "fail:N good"},
      {"-x", "fail:x good"},
      {"+ 5", "fail:0x20 5 end"},
      {"+-1", "fail:- -1 end"},
      {"--1", "fail:- -1 end"},
      {".e3", "fail:e good"},
      {"-", "end"},
      {".", "end"},
      {std::string("\x1A") + "1", "fail:0x1A good"},
      {std::string("1\0" "2", 3), "1 fail:0x00 good"},
      {"-0 -0.0", "-0 -0 end"},
      {"1e309 -1e999", "inf -inf end"},
      {"1e-400 -1e-400", "0 -0 end"},
      {"1.#INF000e+000", "1 fail:# good"},
      {"4.9406564584124654e-324 2.2250738585072011e-308",
       "4.9406564584124654e-324 2.2250738585072009e-308 end"},
      {"1e0000000000000000000000000000000002", "100 end"},
  };
  for (const auto& r : rows) EXPECT_EQ(readings(r.in), r.want) << "input: " << r.in;
}

TEST(NumberReading, TokenLimitRefusesLongerRuns) {
  // 349 bytes after the sign are a token (1 and 348 zeros is 1e348, out of
  // range); a byte at the limit that the token would take makes the whole
  // run no number, and the reading takes nothing of it, sign included.
  EXPECT_EQ(readings("-1" + std::string(348, '0') + " 1" + std::string(348, '0') + "x"), "-inf inf fail:x good");
  EXPECT_EQ(readings("1" + std::string(399, '0')), "fail:1 good");
  EXPECT_EQ(readings("5 -1" + std::string(399, '0')), "5 fail:- good");
  // The limit falls on the point, in the fraction, on the exponent's letter,
  // sign and digits: each would be taken, so none is a number.
  EXPECT_EQ(readings(std::string(349, '0') + ".5"), "fail:0 good");
  EXPECT_EQ(readings("0." + std::string(346, '0') + "12"), "fail:0 good");
  EXPECT_EQ(readings(std::string(349, '0') + "e5"), "fail:0 good");
  EXPECT_EQ(readings(std::string(348, '0') + "e-5"), "fail:0 good");
  EXPECT_EQ(readings(std::string(345, '0') + "1e-12"), "fail:0 good");
  // A sign that the token would not take there ends it as usual.
  EXPECT_EQ(readings(std::string(349, '0') + "-5"), "0 -5 end");
}

// Values straddling many buffer refills come out as strtod reads them, and
// the line count still sees every line feed.
TEST(NumberReading, AcrossRefillsAgainstStrtod) {
  std::mt19937_64 g(7);
  std::string bytes, tokens[5] = {"1.5", "-2e-3", "123456789012345678901234567890", "7", "0.1"};
  std::vector<std::string> list;
  while (bytes.size() < 3 * textio::incap) {
    std::string t = tokens[g() % 5];
    if (g() % 7 == 0) t = std::string(g() % 300 + 1, '9');
    list.push_back(t);
    bytes += t;
    bytes += (g() % 3 == 0) ? "\r\n" : std::string(g() % 4 + 1, ' ');
  }
  bytes += "x";
  bytesfile f(bytes);
  for (const auto& t : list) {
    double v;
    ASSERT_EQ(textio::readnum(f.s, v), 1);
    ASSERT_EQ(v, std::strtod(t.c_str(), nullptr)) << t;
  }
  double v;
  EXPECT_EQ(textio::readnum(f.s, v), 0);
  EXPECT_EQ(textio::lineofpos(f.s), 1 + std::count(bytes.begin(), bytes.end(), '\n'));
}

// Random tokens of every shape the grammar takes: the conversion is the
// correctly rounded one, which glibc's strtod also gives.
TEST(NumberReading, ConversionMatchesStrtod) {
  std::mt19937_64 g(2024);
  auto digits = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + g() % 10);
    return s;
  };
  std::string bytes;
  std::vector<std::string> list;
  for (int i = 0; i < 200000; ++i) {
    std::string t;
    int shape = static_cast<int>(g() % 6);
    int ni = static_cast<int>(g() % (shape == 0 ? 40 : 20));
    int nf = static_cast<int>(g() % (shape == 1 ? 40 : 12));
    if (g() % 2) t += (g() % 2) ? "-" : "+";
    t += digits(ni);
    if (nf || ni == 0) t += "." + digits(nf ? nf : 1);
    if (shape >= 2) {
      t += (g() % 2) ? "e" : "E";
      int range = shape == 5 ? 330 : (shape == 4 ? 40 : 400);
      int x = static_cast<int>(g() % (2 * range + 1)) - range;
      t += (x < 0 ? "-" : (g() % 2 ? "+" : "")) + std::to_string(std::abs(x));
    }
    list.push_back(t);
    bytes += t + "\n";
  }
  bytesfile f(bytes);
  for (const auto& t : list) {
    double v;
    ASSERT_EQ(textio::readnum(f.s, v), 1) << t;
    double want = std::strtod(t.c_str(), nullptr);
    ASSERT_EQ(std::memcmp(&v, &want, sizeof v), 0) << t << " gave " << show(v) << " want " << show(want);
  }
}

TEST(NumberReading, RewindReplaysOrSeeks) {
  bytesfile f("1 2 3");
  double v;
  while (textio::readnum(f.s, v) == 1) {
  }
  ASSERT_TRUE(textio::inrewind(f.s));
  ASSERT_EQ(textio::readnum(f.s, v), 1);
  EXPECT_EQ(v, 1);

  // Past the buffer the start is gone: the rewind seeks the file.
  std::string big;
  while (big.size() < 2 * textio::incap) big += "4 ";
  bytesfile g(big + "5");
  int n = 0;
  while (textio::readnum(g.s, v) == 1) ++n;
  EXPECT_EQ(v, 5);
  EXPECT_TRUE(g.s.dropped);
  ASSERT_TRUE(textio::inrewind(g.s));
  ASSERT_EQ(textio::readnum(g.s, v), 1);
  EXPECT_EQ(v, 4);
}

// Tokens of the shapes the block reader converts itself, and just beyond:
// signs, points and exponent letters where they belong or one too many,
// integer and fraction runs that fill 16 bytes or pass them, exponents of
// up to 6 digits, mantissas around 2^53 and powers of ten around 10^22.
std::string edgetoken(std::mt19937_64& g, bool shortrun) {
  auto digits = [&](int n) {
    std::string d;
    for (int i = 0; i < n; ++i) d += static_cast<char>('0' + g() % 10);
    return d;
  };
  std::string t;
  switch (g() % 4) {
    case 0: t += '-'; break;
    case 1: t += '+'; break;
    default: break;
  }
  int ni = static_cast<int>(g() % 18), nf = static_cast<int>(g() % 18);
  if (shortrun || g() % 3 == 0) ni = static_cast<int>(g() % 4), nf = static_cast<int>(g() % 4);
  t += g() % 8 == 0 && !shortrun ? "9007199254740993" : digits(ni);
  if (g() % 4) t += '.';
  if (g() % 40 == 0) t += '.';
  t += digits(nf);
  if (g() % 2) {
    t += "eE"[g() % 2];
    if (g() % 3) t += "+-"[g() % 2];
    if (g() % 40 == 0) t += "+-"[g() % 2];
    switch (g() % 4) {
      case 0: t += std::to_string(20 + g() % 5); break;  // around 10^22
      case 1: t += (g() % 2 ? "1" : "") + std::string(g() % 5, '0') + std::to_string(g() % 23); break;  // 4 digits and more
      default: t += digits(static_cast<int>(g() % 7)); break;
    }
  }
  if (g() % (shortrun ? 12 : 5) == 0) t.insert(g() % (t.size() + 1), 1, ".+-eE"[g() % 5]);  // a byte out of place
  return t;
}

// The builds of the block reader that this processor runs.
std::vector<textio::simd> levels() {
  std::vector<textio::simd> l;
  for (textio::simd v : {textio::simd::none, textio::simd::sse2, textio::simd::avx2, textio::simd::avx512})
    if (textio::readersupported(v)) l.push_back(v);
  return l;
}

// Reads bytes in batches of sizes from g with the block reader in build
// level, and one reading at a time with the byte path: the same values,
// results and positions, batch after batch, until both fail for good.
void samereadings(const std::string& bytes, textio::simd level, std::mt19937_64& g, const std::string& what) {
  textio::simdscope use(level);
  bytesfile a(bytes), b(bytes);
  std::vector<double> va(4096), vb(4096);
  std::int64_t last = -1;
  for (int batch = 0;; ++batch) {
    int n = static_cast<int>(g() % 700) + 1, stored = 0, storedb = 0, rb = 1;
    int ra = textio::readmany(a.s, va.data(), n, stored);
    while (storedb < n && (rb = textio::readnum_slow(b.s, vb[storedb])) == 1) ++storedb;
    if (storedb == n) rb = 1;
    std::string at = std::string(textio::simdname(level)) + " " + what + " batch " + std::to_string(batch);
    ASSERT_EQ(stored, storedb) << at;
    ASSERT_EQ(ra, rb) << at;
    for (int i = 0; i < stored; ++i)
      ASSERT_EQ(std::memcmp(&va[i], &vb[i], sizeof(double)), 0) << at << " number " << i << ": " << show(va[i])
                                                                  << " want " << show(vb[i]);
    std::int64_t off = a.s.offbase + static_cast<std::int64_t>(a.s.pos);
    ASSERT_EQ(off, b.s.offbase + static_cast<std::int64_t>(b.s.pos)) << at;
    ASSERT_EQ(textio::lineofpos(a.s), textio::lineofpos(b.s)) << at;
    // A failure names the reading where it began, as the byte path saw it.
    if (ra == 0) {
      ASSERT_EQ(a.s.offbase + static_cast<std::int64_t>(a.s.failat), b.s.offbase + static_cast<std::int64_t>(b.s.failat))
          << at;
    }
    // After a failure the next reading starts afresh or fails for good at
    // the same byte: stop once both streams fail without moving.
    if (ra == -1) break;
    if (ra == 0 && off == last) break;
    last = ra == 0 ? off : -1;
  }
}

// Readings in batches (a block of tokens at a time where the buffer allows)
// against the byte path one reading at a time, across refills, in every
// build of the block reader that this processor runs.
TEST(NumberReading, BatchesMatchTheBytePath) {
  const char alphabet[] = "0123456789012345678901234567890123456789..--+eE        \t\r\n\n\nx";
  for (textio::simd level : levels()) {
    std::mt19937_64 g(5);
    for (int round = 0; round < 60; ++round) {
      std::string bytes;
      std::size_t size = g() % (3 * textio::incap) + 1;
      int kind = round % 4;  // random grammar bytes, rows of numbers, edge tokens, short ones
      while (bytes.size() < size) {
        if (kind == 0) {
          bytes += alphabet[g() % (sizeof alphabet - 2)];  // no 'x' but at the very end
        } else if (kind == 1) {
          bytes += std::to_string(static_cast<long>(g() % 100000) - 50000);
          if (g() % 2) bytes += "." + std::to_string(g() % 1000000);
          if (g() % 5 == 0) bytes += "e-" + std::to_string(g() % 30);
          if (g() % 97 == 0) bytes += std::string(g() % 120, '7');
          bytes += g() % 4 ? " " : "\n";
        } else {
          bytes += edgetoken(g, kind == 3);
          bytes += " \t\n\r"[g() % 4];
          if (g() % 30 == 0) bytes += "\v\f"[g() % 2];
        }
      }
      if (round % 4 == 3) bytes += "x";
      ASSERT_NO_FATAL_FAILURE(samereadings(bytes, level, g, "round " + std::to_string(round)));
    }
  }
}

// Shapes at the edges of the fast paths, each eight times in a row (so that
// they fill whole steps of four) amid common numbers.
TEST(NumberReading, EdgeShapesInEveryBuild) {
  const char* shapes[] = {"1e.5", "12e3", "1.e5", ".5e-3", "-.5", "+1", "1e", "1e+", "1e-", "-0", "+0e0",
                          "1.5e3.7", "12e5.3", "1-5", "1e5e3", "1..5", "--1", "+-1", ".", "e5", "-e5", "1e22",
                          "1e23", "1e-22", "1e-23", "9007199254740992", "9007199254740993", "123456789012345",
                          "1234567890123456", ".000000000000001", "1e0022", "1e00022", "1E+4", "5.e-0",
                          "-1.5E-0004", "123456789012345e-7", "12345678901234.5", "1.5x", "7+", "0e99999",
                          "12345678.12345678", "123456789.5", "1.123456789", "1234567890123.45", "-1234567890123.45",
                          "1,5", "-1e\x01", "2.5e-7\x01", "0000000000000001.5", "9007199254740992.5",
                          "-000000000000001.5", "1234567890123456.", "123456789012345.e5"};
  for (textio::simd level : levels()) {
    std::mt19937_64 g(7);
    for (const char* shape : shapes) {
      // Dense, and with more blanks after each copy than a token's loads
      // reach (a token read past its end would find white space there).
      for (std::size_t pad : {std::size_t{0}, std::size_t{40}}) {
        std::string bytes = "0.5 ";
        for (int i = 0; i < 8; ++i) bytes += std::string(shape) + std::string(pad, ' ') + (i % 3 ? " " : "\n");
        for (int i = 0; i < 200; ++i) bytes += "2.5e1 ";
        ASSERT_NO_FATAL_FAILURE(samereadings(bytes, level, g, shape));
      }
    }
    // Whole files where a token of 16 digits and a point read as the wrong
    // value and a batch went on past the tokens after it.
    std::string rows(3000 * 4, ' ');
    for (int r = 0; r < 3000; ++r) rows.replace(static_cast<std::size_t>(4 * r), 4, "1 2\n");
    rows.replace(511 * 4, 4, "1 9007199254740992.5\n");
    for (const std::string& bytes : {"0 0000000000000001.5" + std::string(16, ' ') + "\n1 7" + std::string(400, ' ') + "\n", rows})
      ASSERT_NO_FATAL_FAILURE(samereadings(bytes, level, g, "file"));
  }
}

// Stretches of tokens beyond Clinger's case, long enough that whole groups
// are nothing else, then stretches that mix them with his case and with
// tokens of many digits, short and long, of random lengths: a group right
// after such a stretch converts its every token the far way.
TEST(NumberReading, FarStretchesThenMixedOnes) {
  const char* far[] = {"1.2345678901234567e+200", "-6.0453012e-27", "9007199254740993", "4.9406564584124654e-324",
                       "1e-30", "7.25e+38", "-2.2250738585072014e-308", "123456789012345678"};
  const char* mixed[] = {"1.5", "-25", "3.75e2", "0", "-0.0", "12345.678", "9007199254740992", "1e22",
                         "123.45678901234567890123", "0000000000000001.5", "-1.25e-5", "6.5"};
  for (textio::simd level : levels()) {
    std::mt19937_64 g(26);
    std::string bytes;
    while (bytes.size() < 3 * textio::incap) {
      int nfar = static_cast<int>(g() % 40), nmixed = 1 + static_cast<int>(g() % 12);
      for (int i = 0; i < nfar; ++i) bytes += std::string(far[g() % std::size(far)]) + " \n"[g() % 2];
      for (int i = 0; i < nmixed; ++i) {
        bool isfar = g() % 3 == 0;
        bytes += std::string(isfar ? far[g() % std::size(far)] : mixed[g() % std::size(mixed)]) + " \n"[g() % 2];
      }
    }
    ASSERT_NO_FATAL_FAILURE(samereadings(bytes, level, g, "far stretches"));
  }
}

// Two streams read at once on two threads, each in batches with the block
// reader of the best level: no scratch is shared, so each gives what the
// byte path gives for its own bytes.
TEST(NumberReading, TwoStreamsOnTwoThreads) {
  auto numbers = [](std::uint64_t seed) {
    std::mt19937_64 g(seed);
    std::string b;
    while (b.size() < 3 * textio::incap) b += std::to_string(static_cast<long>(g() % 2000000) - 1000000) + "." + std::to_string(g() % 1000) + " ";
    return b;
  };
  const std::string a = numbers(1), b = numbers(2);
  auto slow = [](const std::string& bytes) {
    bytesfile f(bytes);
    std::vector<double> v(1 << 20);
    int stored = 0;
    textio::readmany_slow(f.s, v.data(), static_cast<int>(v.size()), stored);
    v.resize(static_cast<std::size_t>(stored));
    return v;
  };
  const std::vector<double> wanta = slow(a), wantb = slow(b);
  auto fast = [](const std::string& bytes, std::vector<double>& v) {
    bytesfile f(bytes);
    double batch[1024];
    for (int stored = 0, r = 1; r == 1;) {
      r = textio::readmany(f.s, batch, 1024, stored);
      v.insert(v.end(), batch, batch + stored);
    }
  };
  for (int round = 0; round < 4; ++round) {
    std::vector<double> gota, gotb;
    std::thread t(fast, std::cref(a), std::ref(gota));
    fast(b, gotb);
    t.join();
    ASSERT_TRUE(gota == wanta) << "round " << round;
    ASSERT_TRUE(gotb == wantb) << "round " << round;
  }
}

// LF, CR LF and a lone CR each end one line, also where a CR LF pair is
// split between two reads (the buffer's size is odd, so a run of CR LF
// pairs longer than it splits one at a later refill).
TEST(NumberReading, LineEndsAcrossRefills) {
  const std::size_t n = 2 * textio::incap;
  for (const std::string& end : {std::string("\r\n"), std::string("\r"), std::string("\n")}) {
    std::string bytes = "1";
    for (std::size_t i = 0; i < n; i += end.size()) bytes += end;
    bytesfile f(bytes + "x");
    double v;
    ASSERT_EQ(textio::readnum(f.s, v), 1);
    ASSERT_EQ(textio::readnum(f.s, v), 0);
    EXPECT_EQ(textio::lineofpos(f.s), static_cast<std::int64_t>(1 + (bytes.size() - 1) / end.size())) << end.size();
  }
}

}  // namespace
