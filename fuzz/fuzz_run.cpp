// SPDX-License-Identifier: MIT
// Arbitrary bytes as an input file through detection and block transfer,
// compared byte for byte with the whole-run reference: console text, the
// count, every output file and the status.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/memfile.h"
#include "fuzz/shapes.h"
#include "reference.h"
#include "split/detect.h"
#include "split/state.h"
#include "split/transfer.h"
#include "textio/simd.h"

static std::string readall(int fd) {
  std::string t;
  char b[1 << 16];
  lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = read(fd, b, sizeof b)) > 0;) t.append(b, static_cast<std::size_t>(n));
  return t;
}

// Standard output goes to a memory file for the whole session; each run
// empties it first.
static int console = [] {
  int fd = memfd_create("console", 0);
  std::fflush(stdout);
  dup2(fd, 1);
  return fd;
}();

static std::string taken() {
  std::fflush(stdout);
  std::string t = readall(console);
  ftruncate(console, 0);
  lseek(1, 0, SEEK_SET);
  return t;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  ref::run want = ref::whole(bytes);
  int fd = memfile(data, size);
  if (fd < 0) return 0;
  taken();
  split::ncol = 0;
  split::names[0] = "fuzz input";
  textio::inopen(split::in, fd);
  int status = split::detect();
  if (taken() != want.detecttext || split::ncol != want.ncol) std::abort();
  if (status == 0) {
    // The transfer closes each file after its last write: a second
    // descriptor keeps the memory file for the comparison.
    int keep[split::nslot];
    for (int i = 1; i < split::ncol; ++i) {
      split::outfd[i] = memfd_create("out", 0);
      keep[i] = dup(split::outfd[i]);
      if (split::outfd[i] < 0 || keep[i] < 0) std::abort();
    }
    status = split::transfer();
    if (taken() != want.transfertext) std::abort();
    for (int i = 1; i < split::ncol; ++i) {
      if (split::outfd[i] != -1 || readall(keep[i]) != want.files[i - 1]) std::abort();
      close(keep[i]);
    }
  }
  if (status != want.status) std::abort();
  close(fd);
  return 0;
}
