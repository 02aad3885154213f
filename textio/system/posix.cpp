// SPDX-License-Identifier: MIT
// The platform layer on POSIX systems.
#include "textio/system/system.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace textio::sys {

namespace {

// Sockets count as pipes too; a device or directory is neither regular nor pipe.
fileid idof(const struct stat& st) {
  fileid id;
  id.dev = static_cast<std::uint64_t>(st.st_dev);
  id.ino = static_cast<std::uint64_t>(st.st_ino);
  id.regular = S_ISREG(st.st_mode);
  id.pipe = S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
  return id;
}

}  // namespace

int openread(const char* name, fileid& id) {
  int fd = ::open(name, O_RDONLY);
  if (fd < 0) return -1;
  struct stat st;
  // The check runs on the open descriptor, so id describes the file that was opened, and a refused
  // directory still gets its descriptor closed.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  id = idof(st);
  return fd;
}

int opencreate(const char* name, fileid& id, bool& created) {
  // A name that is there already (a dangling link too) is opened as it is,
  // through the link: only a file this call made is its own.
  int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
  // created is true only when the exclusive open made the file; the second open, tried only on
  // EEXIST, takes the existing entry as it is.
  created = fd >= 0;
  if (fd < 0 && errno == EEXIST) fd = ::open(name, O_WRONLY | O_CREAT, 0666);
  if (fd >= 0 && !fdid(fd, id)) {
    ::close(fd);
    // Only a file this call created is removed when it cannot be identified.
    if (created) ::unlink(name);
    return -1;
  }
  return fd;
}

// Truncating a regular file to its own size, say 100 bytes to 100, changes no data but shows
// whether truncation is allowed; non-regular files pass.
bool cantruncate(int fd, const fileid& id) {
  if (!id.regular) return true;
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
#if defined(F_GET_SEALS)
  // A sealed file (memfd) may refuse to shrink while its size stays.
  int seals = ::fcntl(fd, F_GET_SEALS);
  if (seals > 0 && (seals & (F_SEAL_SHRINK | F_SEAL_WRITE)) != 0) return false;
#endif
  return ::ftruncate(fd, st.st_size) == 0;
}

// Pipes, terminals and devices are left as they are and count as success.
bool truncatefile(int fd, const fileid& id) { return !id.regular || ::ftruncate(fd, 0) == 0; }

bool removefile(const char* name) { return ::unlink(name) == 0; }

bool nameid(const char* name, fileid& id) {
  struct stat st;
  if (::stat(name, &st) != 0) return false;
  id = idof(st);
  return true;
}

bool fdid(int fd, fileid& id) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  id = idof(st);
  return true;
}

// Returns the bytes read, 0 at the end, or -1 on failure; a non-blocking descriptor is polled with
// no timeout before it is read again.
long readsome(int fd, void* buf, std::size_t n) {
  for (;;) {
    ssize_t nread = ::read(fd, buf, n);
    if (nread >= 0) return static_cast<long>(nread);
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    // Not ready yet: wait until it is (or has ended), then read again.
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, -1) < 0 && errno != EINTR) return -1;
  }
}

bool writeall(int fd, const void* buf, std::size_t n) {
  const char* p = static_cast<const char*>(buf);
  while (n) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    // A write of zero bytes would loop forever, so it fails like an error.
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

bool closefile(int fd) { return ::close(fd) == 0; }

bool seekstart(int fd) { return ::lseek(fd, 0, SEEK_SET) == 0; }

bool isterminal(int fd) { return ::isatty(fd) != 0; }

int stdinbyte() {
  unsigned char c;
  long nread = readsome(0, &c, 1);
  // A byte comes back as 0 to 255, the end as -1, and a failure as stdinfailed.
  return nread == 1 ? c : nread == 0 ? -1 : stdinfailed;
}

std::vector<std::string> arguments(int argc, char** argv) {
  std::vector<std::string> a;
  for (int i = 1; i < argc; ++i) a.emplace_back(argv[i]);
  return a;
}

int openstdin(fileid& id) { return fdid(0, id) ? 0 : -1; }

bool ownconsole() { return false; }

void waitenter() {
  int c;
  while ((c = stdinbyte()) >= 0 && c != '\n') {
  }
}

// With these ignored, a closed pipe or an oversized file surfaces as a failing write instead of
// ending the process.
void quietsignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

bool isdirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool listdirectory(const std::string& dir, std::vector<std::string>& names) {
  // An empty dir lists the working directory, and names are appended to what the vector already
  // holds.
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  while (dirent* en = ::readdir(d)) {
    const char* n = en->d_name;
    // The "." and ".." entries are skipped.
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    names.emplace_back(n);
  }
  ::closedir(d);
  return true;
}

}  // namespace textio::sys
