// SPDX-License-Identifier: MIT
// Fuzz inputs as real file descriptors, for the readers that take one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

inline int memfile(const std::uint8_t* data, std::size_t size) {
  int fd = memfd_create("fuzz", 0);
  if (fd < 0) return -1;
  for (std::size_t off = 0; off < size;) {
    ssize_t n = write(fd, data + off, size - off);
    if (n <= 0) break;
    off += static_cast<std::size_t>(n);
  }
  lseek(fd, 0, SEEK_SET);
  return fd;
}
