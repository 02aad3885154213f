/* SPDX-License-Identifier: MIT */
/* The plain stdio way: fscanf "%lf" in, fprintf "%14.7e %14.7e\n" out, in
 * the same block structure as datafan. The benchmark's yardstick only; it
 * is not byte-exact (two-digit exponents, rounding of the C library).
 *
 *   printf 'input prefix\n' | baseline
 */
#include <stdio.h>
#include <string.h>

#define MM 100000
static float store[80 * MM];
static double win[2000];
static FILE* out[85];

int main(void) {
  char name[4096], prefix[4096], oname[4200];
  if (scanf("%4095s %4095s", name, prefix) != 2) return 1;
  FILE* in = fopen(name, "rb");
  if (!in) return 1;
  int n = 0, ncol = 0;
  while (n < 2000 && fscanf(in, "%lf", &win[n]) == 1) ++n;
  int top = n - 1 < 1997 ? n - 1 : 1997;
  for (int j = 2; j <= 79 && j <= top && !ncol; ++j) {
    int k = 0;
    while (k + j <= top && !(win[k + j] < win[k])) k += j;
    if (k + j > top) ncol = j;
  }
  if (!ncol) return 1;
  rewind(in);
  for (int i = 1; i < ncol; ++i) {
    snprintf(oname, sizeof oname, "%s.%d", prefix, i);
    out[i] = fopen(oname, "w");
    if (!out[i]) return 1;
  }
  for (int done = 0; !done;) {
    int rows = 0;
    for (int r = 0; r < MM && !done; ++r) {
      for (int k = 0; k < ncol; ++k) {
        double v;
        if (fscanf(in, "%lf", &v) != 1) {
          done = 1;
          break;
        }
        store[k * MM + r] = (float)v;
      }
      if (!done) rows = r + 1;
    }
    for (int i = 1; i < ncol; ++i)
      for (int r = 0; r < rows; ++r)
        fprintf(out[i], "%14.7e %14.7e\n", (double)store[r], (double)store[i * MM + r]);
  }
  return 0;
}
