/* SPDX-License-Identifier: MIT */
/* The I/O floor: what a split costs with no parsing and no rendering. Reads
 * the input in 1 MiB reads, then writes as many bytes as each reference
 * output file holds into a file of its own, in 1 MiB writes of fixed line
 * text. Only the benchmark's yardstick.
 *
 *   floor INPUT PREFIX REF1 REF2 ...   writes PREFIX.1, PREFIX.2, ...
 */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#define CAP (1 << 20)
static char buf[CAP];

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  int in = open(argv[1], O_RDONLY);
  if (in < 0) return 1;
  while (read(in, buf, CAP) > 0) {
  }
  const char* line = "1.2345678e+000 -1.2345678e-001\r\n";
  size_t n = strlen(line);
  for (size_t i = 0; i + n <= CAP; i += n) memcpy(buf + i, line, n);
  for (int k = 3; k < argc; ++k) {
    struct stat st;
    if (stat(argv[k], &st) != 0) return 1;
    char name[4096];
    snprintf(name, sizeof name, "%s.%d", argv[2], k - 2);
    int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return 1;
    for (off_t left = st.st_size; left > 0;) {
      size_t w = left < CAP ? (size_t)left : CAP - CAP % n;
      if (write(fd, buf, w) != (ssize_t)w) return 1;
      left -= (off_t)w;
    }
    close(fd);
  }
  return 0;
}
