// SPDX-License-Identifier: MIT
#include "split/transfer.h"

#include <cstdio>
#include <type_traits>

#include "split/state.h"
#include "textio/write/outbuf.h"
#include "textio/read/number.h"
#include "textio/write/column.h"

namespace split {

// Column store: column k (from 0 here) of block row r at k * MM + r; in
// double precision when the run keeps it (the pages of the store that is
// not used are never touched).
static float fstore[storecols * MM];
static double dstore[storecols * MM];

// The renderer's slot span for a value type.
template <class T>
constexpr int spanof = std::is_same_v<T, double> ? textio::dslotspan : textio::slotspan;
template <class T>
constexpr int linemaxof = std::is_same_v<T, double> ? textio::dlinemax : textio::linemax;

// Column 1 rendered once a block and copied into every file's lines.
static char c1txt[MM * textio::dslotspan];
static unsigned char c1len[MM];

// A file's column rendered a piece at a time (the renderer goes several
// values a step), the piece's texts kept in the first-level cache until its
// lines are built.
constexpr int piece = 512;
static char vtxt[piece * textio::dslotspan];
static unsigned char vlen[piece];

static textio::outbuf out;

static std::int32_t iflag;

// Numbers read in one batch, then narrowed into their rows and columns.
constexpr int batch = 1024;
static double batchvals[batch];

// What reading a block gave: its whole rows, the numbers of a row that the
// end of the input cut short, and the result of the last reading (1 while
// the input goes on; 0, a token that is no number; -1, the end of the data).
struct blockread {
  std::int32_t rows;
  std::int32_t cut;
  int stop;
};

// Reads up to MM whole rows into the store.
template <class T>
static blockread readblock(T* store) {
  std::int32_t r = 0, k = 0;  // the next number's row and column
  while (r < MM) {
    // No more than the block's remaining numbers: reading stops after its
    // last row.
    std::int64_t left = static_cast<std::int64_t>(MM - r) * ncol - k;
    int want = left < batch ? static_cast<int>(left) : batch;
    int n = 0;
    int res = textio::readmany(in, batchvals, want, n);
    for (int i = 0; i < n; ++i) {
      store[k * MM + r] = static_cast<T>(batchvals[i]);  // round to nearest, ties to even
      if (++k == ncol) {
        k = 0;
        ++r;
      }
    }
    if (res < 1) return {r, k, res};
  }
  return {MM, 0, 1};
}

// Appends the block's rows to output file i, in writes of about outcap
// bytes: the lines that the buffer has room for go without a check a line
// (and without a call on the line loop's path, which would keep its
// pointers out of registers).
template <class T>
static bool writefile(const T* store, int i, std::int32_t rows) {
  constexpr int span = spanof<T>;
  const textio::lineend eol = mode.lf ? textio::lfonly : textio::crlf;
  const T* col = store + i * MM;
  char* p = out.start(outfd[i]);
  for (std::int32_t r0 = 0; r0 < rows; r0 += piece) {
    int n = rows - r0 < piece ? static_cast<int>(rows - r0) : piece;
    textio::putcol(col + r0, n, vtxt, vlen);
    const char* a = c1txt + r0 * span;
    const unsigned char* na = c1len + r0;
    for (int r = 0; r < n;) {
      std::size_t fit = out.room(p, static_cast<std::size_t>(n - r), linemaxof<T>);
      if (fit == 0) return false;
      for (int end = r + static_cast<int>(fit); r < end; ++r)
        p = textio::putpair<span>(p, a + r * span, na[r], vtxt + r * span, vlen[r], eol);
    }
  }
  if (!out.flush(p)) return false;
  if (iflag == 0) return true;
  // The last block closes each file after its last write: some file
  // systems report a lost write only there.
  outfd[i] = -1;
  return out.close();
}

// Appends the block's rows to every output file in turn, column 1 rendered
// once for all of them.
template <class T>
static bool writeblock(const T* store, std::int32_t rows) {
  textio::putcol(store, rows, c1txt, c1len);
  for (int i = 1; i < ncol; ++i) {
    if (!writefile(store, i, rows)) {
      std::printf(" Failed to write file: %s \n", names[i].c_str());
      return false;
    }
  }
  return true;
}

// One block: read, then write; what the reading gave into got. The input's
// end makes this block the last one.
template <class T>
static bool moveblock(T* cells, blockread& got) {
  got = readblock(cells);
  if (got.stop < 1) {
    if (!mode.quiet) std::printf(" iflag=999 ");
    iflag = 999;
  }
  return writeblock(cells, got.rows);
}

int transfer() {
  iflag = 0;
  blockread last{0, 0, 1};
  for (std::int32_t blk = 0; iflag == 0; ++blk) {
    if (!mode.quiet) {
      std::printf("\n %lld ", static_cast<long long>(blk));
      std::printf("\n MM=%lld  ncol=%lld \n", static_cast<long long>(MM), static_cast<long long>(ncol));
    }
    if (!(mode.dbl ? moveblock(dstore, last) : moveblock(fstore, last))) return 1;
  }
  if (!mode.quiet) std::printf("\n");
  int status = 0;
  if (last.cut > 0) {
    std::printf(" Incomplete last row: %lld of %lld numbers not written \n", static_cast<long long>(last.cut),
                static_cast<long long>(ncol));
    status = 1;
  }
  if (last.stop == 0) {
    saystopped();
    status = 1;
  }
  if (in.err) {
    std::printf(" Failed to read file: %s \n", names[0].c_str());
    status = 1;
  }
  return status;
}

}  // namespace split
