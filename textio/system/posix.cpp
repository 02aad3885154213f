// SPDX-License-Identifier: MIT
// The platform layer on POSIX systems.
#include "textio/system/system.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace textio::sys {

namespace {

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
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  id = idof(st);
  return fd;
}

int opencreate(const char* name, fileid& id) {
  int fd = ::open(name, O_WRONLY | O_CREAT, 0666);
  if (fd >= 0 && !fdid(fd, id)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool empty(int fd, const fileid& id) { return !id.regular || ::ftruncate(fd, 0) == 0; }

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

long readsome(int fd, void* buf, std::size_t n) {
  ssize_t got;
  do got = ::read(fd, buf, n);
  while (got < 0 && errno == EINTR);
  return static_cast<long>(got);
}

bool writeall(int fd, const void* buf, std::size_t n) {
  const char* p = static_cast<const char*>(buf);
  while (n) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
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
  return readsome(0, &c, 1) == 1 ? c : -1;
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

void quietsignals() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

bool isdirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool listdirectory(const std::string& dir, std::vector<std::string>& names) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  while (dirent* en = ::readdir(d)) {
    const char* n = en->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    names.emplace_back(n);
  }
  ::closedir(d);
  return true;
}

}  // namespace textio::sys
