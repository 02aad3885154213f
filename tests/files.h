// SPDX-License-Identifier: MIT
// Files for the tests, the same on every platform: whole files in and
// out, and temporary files that remove themselves. Descriptors come from
// the platform layer, as the program's own do.
#pragma once

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "textio/system/system.h"

namespace e2e {

inline std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Whether the file is there and holds exactly these bytes: compared a
// piece at a time, with no copy of outputs of many MiB.
inline bool holds(const std::string& path, const std::string& bytes) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  char piece[1 << 16];
  std::size_t at = 0;
  while (f.read(piece, sizeof piece), f.gcount() > 0) {
    auto n = static_cast<std::size_t>(f.gcount());
    if (n > bytes.size() - at || std::memcmp(piece, bytes.data() + at, n) != 0) return false;
    at += n;
  }
  return at == bytes.size();
}

inline void spit(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A path in the temporary directory that no other test of this process
// uses, removed with the object.
struct tempfile {
  std::string path;
  tempfile() {
    static std::atomic<unsigned> serial{0};
    auto stamp = static_cast<long long>(std::filesystem::file_time_type::clock::now().time_since_epoch().count());
    path = (std::filesystem::temp_directory_path() /
            ("datafan_test_" + std::to_string(stamp) + "_" + std::to_string(serial++)))
               .string();
  }
  explicit tempfile(const std::string& bytes) : tempfile() { spit(path, bytes); }
  ~tempfile() {
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
  tempfile(const tempfile&) = delete;
  tempfile& operator=(const tempfile&) = delete;
  // Opened for reading, or created for writing (emptied), as the program
  // opens its files; -1 on failure.
  int openread() const {
    textio::sys::fileid id;
    return textio::sys::openread(path.c_str(), id);
  }
  int create() const {
    textio::sys::fileid id;
    bool created;
    int fd = textio::sys::opencreate(path.c_str(), id, created);
    if (fd >= 0 && !textio::sys::truncatefile(fd, id)) {
      textio::sys::closefile(fd);
      return -1;
    }
    return fd;
  }
};

}  // namespace e2e
