// SPDX-License-Identifier: MIT
// Fault injection for the real executable: a library preloaded into it
// (LD_PRELOAD) that stands in for read, write, close, open and ftruncate
// and fails them as the environment of the run says. Test code only; the
// program itself reads no variable of these.
//
//   DATAFAN_FAULT=call:suffix:after:errno[;...]
//       call is read, write, close, open or ftruncate; suffix ends the
//       file's name (its path as /proc/self/fd shows it; for open, the
//       path it is given); after is the file position at which read or
//       write fails: a call that would cross it moves the bytes up to it
//       (a short read or write), the next one fails with errno (a number).
//       A close does its work and then fails. An open fails whatever
//       after is. An ftruncate fails when it would set a size below after:
//       with after the file's size, setting the size it has passes and
//       emptying it fails.
//   DATAFAN_FAULT_SHORT=n   every read and write moves at most n bytes
//   DATAFAN_FAULT_EINTR=n   every n-th read or write fails with EINTR first
//
// The position is the descriptor's file offset where it has one, else the
// bytes moved through it so far (a pipe), so that a file read again from
// its start after a seek fails at the same byte.
// The library defines read and write itself: the system header's inline
// checked wrappers of them must not be there.
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum call { cread, cwrite, cclose, copen, ctruncate };

struct rule {
  call what;
  char suffix[256];
  long long after;
  int err;
};

constexpr int maxrules = 8;
constexpr int maxfd = 1024;

struct state {
  rule rules[maxrules];
  int nrules = 0;
  long long shortmax = 0;
  long eintrevery = 0;
  long calls = 0;
  long long moved[maxfd] = {};  // bytes through descriptors without an offset
  bool parsed = false;
};

state st;

using readfn = ssize_t (*)(int, void*, size_t);
using writefn = ssize_t (*)(int, const void*, size_t);
using closefn = int (*)(int);
using openfn = int (*)(const char*, int, ...);
using truncatefn = int (*)(int, off_t);

template <class F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void parse() {
  if (st.parsed) return;
  st.parsed = true;
  if (const char* s = std::getenv("DATAFAN_FAULT_SHORT")) st.shortmax = std::atoll(s);
  if (const char* s = std::getenv("DATAFAN_FAULT_EINTR")) st.eintrevery = std::atol(s);
  const char* s = std::getenv("DATAFAN_FAULT");
  while (s && *s && st.nrules < maxrules) {
    rule& r = st.rules[st.nrules];
    char what[16] = {};
    int used = 0;
    if (std::sscanf(s, "%15[^:]:%255[^:]:%lld:%d%n", what, r.suffix, &r.after, &r.err, &used) != 4) break;
    r.what = std::strcmp(what, "read") == 0    ? cread
             : std::strcmp(what, "write") == 0 ? cwrite
             : std::strcmp(what, "open") == 0  ? copen
             : std::strcmp(what, "ftruncate") == 0 ? ctruncate
                                               : cclose;
    ++st.nrules;
    s += used;
    if (*s == ';') ++s;
  }
}

bool endswith(const char* path, const char* suffix) {
  std::size_t n = std::strlen(path), k = std::strlen(suffix);
  return n >= k && std::strcmp(path + n - k, suffix) == 0;
}

bool named(int fd, const char* suffix) {
  char link[64], path[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, path, sizeof path - 1);
  if (n < 0) return false;
  path[n] = 0;
  return endswith(path, suffix);
}

const rule* find(call what, int fd) {
  for (int i = 0; i < st.nrules; ++i)
    if (st.rules[i].what == what && named(fd, st.rules[i].suffix)) return &st.rules[i];
  return nullptr;
}

const rule* findpath(call what, const char* path) {
  for (int i = 0; i < st.nrules; ++i)
    if (st.rules[i].what == what && endswith(path, st.rules[i].suffix)) return &st.rules[i];
  return nullptr;
}

// An open by path: the rule's failure, or the real call with its mode.
int openthrough(openfn next, const char* path, int flags, va_list ap) {
  parse();
  if (const rule* r = findpath(copen, path)) {
    errno = r->err;
    return -1;
  }
  mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(ap, int)) : 0;
  return next(path, flags, mode);
}

long long position(int fd) {
  off_t at = lseek(fd, 0, SEEK_CUR);
  if (at >= 0) return at;
  return fd >= 0 && fd < maxfd ? st.moved[fd] : 0;
}

// How many of n bytes the call may move, or -1 with errno set.
ssize_t allowed(call what, int fd, size_t n) {
  parse();
  if (st.eintrevery > 0 && ++st.calls % st.eintrevery == 0) {
    errno = EINTR;
    return -1;
  }
  if (st.shortmax > 0 && n > static_cast<size_t>(st.shortmax)) n = static_cast<size_t>(st.shortmax);
  if (const rule* r = find(what, fd)) {
    long long at = position(fd);
    if (at >= r->after && n > 0) {
      errno = r->err;
      return -1;
    }
    if (at + static_cast<long long>(n) > r->after) n = static_cast<size_t>(r->after - at);
  }
  return static_cast<ssize_t>(n);
}

void count(int fd, ssize_t got) {
  if (got > 0 && fd >= 0 && fd < maxfd) st.moved[fd] += got;
}

// A read or write: the part of it that the rules allow, or the failure.
template <class Fn, class Buf>
ssize_t through(call what, Fn next, int fd, Buf buf, size_t n) {
  ssize_t k = allowed(what, fd, n);
  if (k < 0) return -1;
  ssize_t got = next(fd, buf, static_cast<size_t>(k));
  count(fd, got);
  return got;
}

}  // namespace

extern "C" ssize_t read(int fd, void* buf, size_t n) {
  static readfn next = real<readfn>("read");
  return through(cread, next, fd, buf, n);
}

extern "C" ssize_t write(int fd, const void* buf, size_t n) {
  static writefn next = real<writefn>("write");
  return through(cwrite, next, fd, buf, n);
}

extern "C" int close(int fd) {
  static closefn next = real<closefn>("close");
  parse();
  const rule* r = find(cclose, fd);
  int err = r ? r->err : 0;
  if (fd >= 0 && fd < maxfd) st.moved[fd] = 0;
  int res = next(fd);
  if (res == 0 && err) {
    errno = err;
    return -1;
  }
  return res;
}

extern "C" int open(const char* path, int flags, ...) {
  static openfn next = real<openfn>("open");
  va_list ap;
  va_start(ap, flags);
  int fd = openthrough(next, path, flags, ap);
  va_end(ap);
  return fd;
}

extern "C" int open64(const char* path, int flags, ...) {
  static openfn next = real<openfn>("open64");
  va_list ap;
  va_start(ap, flags);
  int fd = openthrough(next, path, flags, ap);
  va_end(ap);
  return fd;
}

extern "C" int ftruncate(int fd, off_t size) {
  static truncatefn next = real<truncatefn>("ftruncate");
  parse();
  if (const rule* r = find(ctruncate, fd); r && size < r->after) {
    errno = r->err;
    return -1;
  }
  return next(fd, size);
}
