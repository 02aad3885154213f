// Arbitrary bytes as an input file through detection and block transfer:
// no crash, every output file with the same number of lines, every line of
// the exact shape.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/memfile.h"
#include "split/detect.h"
#include "split/state.h"
#include "split/transfer.h"

static bool value(const char*& p, const char* e) {
  const char* s = p;
  if (p < e && *p == '-') ++p;
  if (e - p < 14) return false;
  bool ok = (p[0] >= '0' && p[0] <= '9' && p[1] == '.') || std::memcmp(p, "1.#INF000e+000", 14) == 0;
  ok = ok && p[9] == 'e' && (p[10] == '+' || p[10] == '-');
  p += 14;
  return ok && p - s <= 15;
}

static long lines(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY);
  std::string t;
  char b[1 << 16];
  for (ssize_t n; (n = read(fd, b, sizeof b)) > 0;) t.append(b, static_cast<std::size_t>(n));
  close(fd);
  long count = 0;
  const char* p = t.data();
  const char* e = p + t.size();
  while (p < e) {
    if (!value(p, e) || p >= e || *p++ != ' ' || !value(p, e) || e - p < 2 || p[0] != '\r' || p[1] != '\n')
      std::abort();
    p += 2;
    ++count;
  }
  return count;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::string dir = [] {
    char t[] = "/tmp/fuzz_runXXXXXX";
    return std::string(mkdtemp(t));
  }();
  int fd = memfile(data, size);
  if (fd < 0) return 0;
  split::ncol = 0;
  split::names[0] = "fuzz input";
  textio::inopen(split::in, fd);
  if (split::detect() == 0) {
    for (int i = 1; i < split::ncol; ++i) {
      split::names[i] = dir + "/p." + std::to_string(i);
      split::outfd[i] = open(split::names[i].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      if (split::outfd[i] < 0) std::abort();
    }
    split::transfer();
    long want = -1;
    for (int i = 1; i < split::ncol; ++i) {
      close(split::outfd[i]);
      long n = lines(split::names[i]);
      if (want >= 0 && n != want) std::abort();
      want = n;
    }
  }
  close(fd);
  return 0;
}
