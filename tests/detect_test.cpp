// SPDX-License-Identifier: MIT
// Column-count detection over the numbers that a file yields.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "split/detect.h"

namespace {

// n numbers, value(i) for the i-th.
std::vector<double> make(int n, const std::function<double(int)>& value) {
  // Sized first, so each slot is then written by its index.
  std::vector<double> v(n);
  for (int i = 0; i < n; ++i) v[i] = value(i);
  return v;
}

// Rows of c numbers; row(r, k) gives column k (from 0) of row r.
std::vector<double> rows(int nrows, int c, const std::function<double(int, int)>& row) {
  // Numbers are laid out row after row: number i belongs to row i / c and column i % c, so with c
  // = 3 the eighth number (i = 7) is column 1 of row 2.
  return make(nrows * c, [&](int i) { return row(i / c, i % c); });
}

// Each case names a window of numbers read and the count that findcount must give for it, 0 when
// no stride from 2 to 79 holds.
TEST(Detection, Cases) {
  struct tcase {
    const char* what;
    std::vector<double> win;
    int want;
  } cases[] = {
      {"three rising columns", rows(1000, 3, [](int r, int k) { return k == 0 ? r : k == 1 ? 100 + r : 50; }), 3},
      {"constant first column: ties hold", rows(700, 3, [](int r, int k) { return k == 0 ? 7 : k == 1 ? r : -r; }), 3},
      {"single rising column is two", make(2000, [](int i) { return i; }), 2},
      {"rows rising along the row too", rows(500, 4, [](int r, int) { return r; }), 2},
      {"single falling column", make(2000, [](int i) { return -i; }), 0},
      {"nothing read", {}, 0},
      {"one number", {5}, 0},
      {"short file of three rising columns", rows(100, 3, [](int r, int k) { return k == 0 ? r + 1 : k + 4; }), 3},
      {"short file falling to zero", rows(100, 3, [](int r, int k) { return k == 0 ? r - 100 : k == 1 ? -500 : -400; }), 3},
      {"three numbers", {1, 2, 3}, 2},
      {"falls at slot 1998, never compared",
       rows(1000, 2, [](int r, int k) { return k ? 1.0 : (r == 999 ? -1.0 : r); }), 2},
      {"falls at slot 1996", rows(1000, 2, [](int r, int k) { return k ? 1.0 : (r == 998 ? -1.0 : r); }), 6},
      {"falls inside the window",
       rows(700, 3, [](int r, int k) { return k == 0 ? (r < 500 ? r : r - 500) : k + 4; }), 0},
      {"falls beyond the window",
       rows(800, 3, [](int r, int k) { return k == 0 ? (r < 700 ? r : r - 700) : k + 4; }), 3},
      {"79 columns", rows(30, 79, [](int r, int k) { return k == 0 ? r : -k; }), 79},
      {"80 columns is never found as 80", rows(30, 80, [](int r, int k) { return k == 0 ? r : -k; }), 0},
  };
  for (auto& c : cases) {
    // Only the first 2000 numbers form a window, as that is all detect reads. With 800 rows of 3
    // (2400 numbers), the fall at row 700 (slot 2100) is cut off, so 3 is still found.
    if (c.win.size() > 2000) c.win.resize(2000);
    // The window's size is its count of numbers read, so the empty case passes n = 0 and the
    // one-number case n = 1, both too few for a comparison.
    EXPECT_EQ(split::findcount(c.win.data(), static_cast<int>(c.win.size())), c.want) << c.what;
  }
}

}  // namespace
