// SPDX-License-Identifier: MIT
// The platform layer on Windows, through the C runtime's descriptors.
//
// Data and output files are opened in binary mode: the program writes its
// own CR LF, and a data file's CR is white space to the reader. Standard
// input and output stay in the runtime's text mode, the console's own
// convention: each LF written goes out as CR LF, a CR LF read comes in as
// LF, and a 0x1A byte ends redirected input.
//
// File names arrive as bytes (typed words, or words read from a redirected
// standard input) and go to the wide calls as UTF-16: from the console's
// code page when standard input is a console; else from UTF-8 when they
// are valid UTF-8, and from the ANSI code page when not (names that
// another Windows program wrote).
#include "textio/system/system.h"

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#include <shellapi.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

namespace textio::sys {

namespace {

// Whether descriptor fd is a console (the runtime's _isatty is also true
// for the NUL device and other character devices).
bool isconsole(int fd) {
  HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  DWORD mode;
  return h != INVALID_HANDLE_VALUE && ::GetConsoleMode(h, &mode) != 0;
}

std::wstring widen(const char* name) {
  int n = static_cast<int>(std::strlen(name));
  if (n == 0) return std::wstring();
  UINT pages[2] = {CP_UTF8, CP_ACP};
  if (isconsole(0)) pages[0] = ::GetConsoleCP();
  for (int k = 0; k < 2; ++k) {
    DWORD flags = pages[k] == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
    int w = ::MultiByteToWideChar(pages[k], flags, name, n, nullptr, 0);
    if (w <= 0) continue;
    std::wstring out(static_cast<std::size_t>(w), L'\0');
    ::MultiByteToWideChar(pages[k], flags, name, n, out.data(), w);
    return out;
  }
  return std::wstring();  // no file has that name
}

fileid idof(HANDLE h) {
  fileid id;
  switch (::GetFileType(h)) {
    case FILE_TYPE_PIPE: id.pipe = true; break;
    case FILE_TYPE_DISK: {
      BY_HANDLE_FILE_INFORMATION info;
      FILE_ID_INFO fi;
      if (::GetFileInformationByHandle(h, &info)) {
        // A file is its volume and its index on that volume.
        id.dev = info.dwVolumeSerialNumber;
        id.ino = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        id.regular = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
      } else if (::GetFileInformationByHandleEx(h, FileIdInfo, &fi, sizeof fi)) {
        // A standard handle that wine made of a Unix descriptor answers
        // only this, with no volume: its index alone is compared then.
        std::uint64_t lo;
        std::memcpy(&lo, fi.FileId.Identifier, sizeof lo);
        id.dev = fi.VolumeSerialNumber;
        id.ino = lo;
        id.anydev = id.dev == 0;
        id.regular = true;
      }
      break;
    }
    default: break;
  }
  // Pipes and devices have no index: each is only itself, by its handle.
  if (id.dev == 0 && id.ino == 0) id.ino = reinterpret_cast<std::uintptr_t>(h) | (std::uint64_t{1} << 63);
  return id;
}

fileid idof(int fd) { return idof(reinterpret_cast<HANDLE>(::_get_osfhandle(fd))); }

// Whether a path's last part is a reserved device name: CON, PRN, AUX,
// NUL, COM1-COM9 or LPT1-LPT9, in any case, before its first point (any
// extension) and its trailing blanks. Windows opens the device for it in
// every directory.
bool devicename(const char* path) {
  const char* base = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\' || *p == ':') base = p + 1;
  std::size_t n = 0;
  while (base[n] && base[n] != '.') ++n;
  while (n > 0 && base[n - 1] == ' ') --n;
  auto up = [&](std::size_t i) { return static_cast<char>(base[i] >= 'a' && base[i] <= 'z' ? base[i] - 32 : base[i]); };
  char stem[5] = {};
  if (n < 3 || n > 4) return false;
  for (std::size_t i = 0; i < n; ++i) stem[i] = up(i);
  if (n == 3) return !std::strcmp(stem, "CON") || !std::strcmp(stem, "PRN") || !std::strcmp(stem, "AUX") || !std::strcmp(stem, "NUL");
  return (!std::strncmp(stem, "COM", 3) || !std::strncmp(stem, "LPT", 3)) && stem[3] >= '1' && stem[3] <= '9';
}

int openwide(const char* name, int flags) {
  std::wstring w = widen(name);
  if (w.empty()) {
    errno = ENOENT;
    return -1;
  }
  int fd = -1;
  if (::_wsopen_s(&fd, w.c_str(), flags | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, _S_IREAD | _S_IWRITE) != 0) return -1;
  return fd;
}

}  // namespace

int openread(const char* name, fileid& id) {
  // The runtime refuses to open a directory, so no check is needed here.
  int fd = openwide(name, _O_RDONLY);
  if (fd < 0) return -1;
  id = idof(fd);
  return fd;
}

int opencreate(const char* name, fileid& id, bool& created) {
  created = false;
  // A device is refused before it is opened: opening a serial port or a
  // printer may already act on it.
  if (devicename(name)) {
    errno = EACCES;
    return -1;
  }
  int fd = openwide(name, _O_WRONLY | _O_CREAT | _O_EXCL);
  created = fd >= 0;
  if (fd < 0 && errno == EEXIST) fd = openwide(name, _O_WRONLY | _O_CREAT);
  if (fd < 0) return -1;
  if (::GetFileType(reinterpret_cast<HANDLE>(::_get_osfhandle(fd))) == FILE_TYPE_CHAR) {
    ::_close(fd);
    if (created) removefile(name);
    created = false;
    errno = EACCES;
    return -1;
  }
  id = idof(fd);
  return fd;
}

bool cantruncate(int fd, const fileid& id) {
  if (!id.regular) return true;
  __int64 size = ::_filelengthi64(fd);
  return size >= 0 && ::_chsize_s(fd, size) == 0;
}

bool truncatefile(int fd, const fileid& id) { return !id.regular || ::_chsize_s(fd, 0) == 0; }

bool removefile(const char* name) {
  std::wstring w = widen(name);
  return !w.empty() && ::_wunlink(w.c_str()) == 0;
}

bool nameid(const char* name, fileid& id) {
  std::wstring w = widen(name);
  if (w.empty()) return false;
  // No access asked: the handle only reads the file's identity, and
  // backup semantics lets it name a directory too.
  HANDLE h = ::CreateFileW(w.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  id = idof(h);
  bool named = id.regular;  // a device or pipe opened by name is a handle of its own
  ::CloseHandle(h);
  if (!named) id = fileid{};
  return named;
}

bool fdid(int fd, fileid& id) {
  if (::_get_osfhandle(fd) == -1) return false;
  id = idof(fd);
  return true;
}

long readsome(int fd, void* buf, std::size_t n) {
  unsigned int ask = n > INT_MAX ? INT_MAX : static_cast<unsigned int>(n);
  int nread = ::_read(fd, buf, ask);
  // A pipe whose writer left reads as its end.
  if (nread < 0 && ::GetLastError() == ERROR_BROKEN_PIPE) return 0;
  return nread;
}

bool writeall(int fd, const void* buf, std::size_t n) {
  const char* p = static_cast<const char*>(buf);
  while (n) {
    unsigned int ask = n > INT_MAX ? INT_MAX : static_cast<unsigned int>(n);
    int w = ::_write(fd, p, ask);
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

bool closefile(int fd) { return ::_close(fd) == 0; }

bool seekstart(int fd) {
  // A pipe has no position; the runtime would not always say so.
  if (::GetFileType(reinterpret_cast<HANDLE>(::_get_osfhandle(fd))) != FILE_TYPE_DISK) return false;
  return ::_lseeki64(fd, 0, SEEK_SET) == 0;
}

bool isterminal(int fd) { return isconsole(fd); }

int stdinbyte() {
  // Text mode: CR LF comes as LF, and 0x1A ends redirected input. A pipe
  // whose writer left reads as its end.
  unsigned char c;
  int nread = ::_read(0, &c, 1);
  if (nread == 1) return c;
  if (nread == 0 || ::GetLastError() == ERROR_BROKEN_PIPE) return -1;
  return stdinfailed;
}

// The wide command line, split as the C runtime splits it, in the code
// page that widen() takes names in: the console's when standard input is a
// console (so that the console shows them as typed there), else UTF-8.
std::vector<std::string> arguments(int, char**) {
  std::vector<std::string> a;
  int n = 0;
  LPWSTR* w = ::CommandLineToArgvW(::GetCommandLineW(), &n);
  if (!w) return a;
  UINT page = isconsole(0) ? ::GetConsoleCP() : CP_UTF8;
  for (int i = 1; i < n; ++i) {
    int len = ::WideCharToMultiByte(page, 0, w[i], -1, nullptr, 0, nullptr, nullptr);
    std::string s(len > 0 ? static_cast<std::size_t>(len) : 1, '\0');
    if (len > 0) ::WideCharToMultiByte(page, 0, w[i], -1, s.data(), len, nullptr, nullptr);
    s.resize(std::strlen(s.c_str()));
    a.push_back(std::move(s));
  }
  ::LocalFree(w);
  return a;
}

int openstdin(fileid& id) {
  if (!fdid(0, id)) return -1;
  // Data, not typed words: no CR LF to LF, no end at 0x1A.
  ::_setmode(0, _O_BINARY);
  return 0;
}

bool ownconsole() {
  // The console's processes: this one alone when the console was made for
  // it (a shell that started it would be one more).
  DWORD ids[2];
  return isconsole(0) && isconsole(1) && ::GetConsoleProcessList(ids, 2) == 1;
}

void waitenter() {
  int c;
  while ((c = stdinbyte()) >= 0 && c != '\n') {
  }
}

void quietsignals() {
  // Windows raises no signal for a pipe whose reader left or a file-size
  // limit: the write fails and is reported.
}

bool isdirectory(const std::string& path) {
  std::wstring w = widen(path.c_str());
  DWORD a = w.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(w.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool listdirectory(const std::string& dir, std::vector<std::string>& names) {
  std::wstring w = widen(dir.empty() ? "." : dir.c_str());
  if (w.empty()) return false;
  if (w.back() != L'/' && w.back() != L'\\') w += L'\\';
  w += L'*';
  WIN32_FIND_DATAW f;
  HANDLE h = ::FindFirstFileW(w.c_str(), &f);
  if (h == INVALID_HANDLE_VALUE) return false;
  do {
    const wchar_t* n = f.cFileName;
    if (n[0] == L'.' && (n[1] == 0 || (n[1] == L'.' && n[2] == 0))) continue;
    int len = ::WideCharToMultiByte(CP_UTF8, 0, n, -1, nullptr, 0, nullptr, nullptr);
    if (len <= 1) continue;
    std::string s(static_cast<std::size_t>(len - 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, n, -1, s.data(), len, nullptr, nullptr);
    names.push_back(std::move(s));
  } while (::FindNextFileW(h, &f));
  ::FindClose(h);
  return true;
}

}  // namespace textio::sys
