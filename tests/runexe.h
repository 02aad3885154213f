// SPDX-License-Identifier: MIT
// What the end-to-end tests share: running the real executable (standard
// input from a file, standard output captured, in a working directory of
// the test's; optionally a thread feeds a FIFO that the program opens as
// its input) and the temporary directories they run it in.
#pragma once

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "files.h"

namespace e2e {

struct result {
  std::string out;
  int status;  // exit status, or -signal
};

// What the child gets beyond its standard input: variables ("NAME=value")
// and resource limits (0: as the parent's).
struct childsetup {
  std::vector<std::string> env;
  rlim_t fsize = 0;   // largest file it may write, in bytes
  rlim_t nofile = 0;  // descriptors it may hold
  int in = -1;        // standard input from this descriptor instead of the given bytes
};

// A shell command, for set-up and clean-up; its status.
inline int shell(const std::string& cmd) { return std::system(cmd.c_str()); }

// The program under test may be built for another platform and run here
// under that platform's emulator (wine, qemu-user): DATAFAN_EMULATOR is
// then the start of its command line, words split at spaces.
#if defined(DATAFAN_EMULATOR)
constexpr bool emulated = true;
constexpr const char* emulator = DATAFAN_EMULATOR;
#else
constexpr bool emulated = false;
constexpr const char* emulator = "";
#endif
// A Windows console writes CR LF for each LF that the program writes.
#if defined(DATAFAN_TARGET_WINDOWS)
constexpr bool windows = true;
#else
constexpr bool windows = false;
#endif

// The command that runs exe, as argument words.
inline std::vector<std::string> command(const std::string& exe) {
  std::vector<std::string> words;
  std::istringstream e(emulator);
  for (std::string w; e >> w;) words.push_back(w);
  words.push_back(exe);
  return words;
}

// The same command as a shell would take it.
inline std::string commandline(const std::string& exe) {
  std::string line;
  for (const auto& w : command(exe)) line += (line.empty() ? "" : " ") + w;
  return line;
}

// Console text as the program wrote it: a Windows console's CR LF back to
// LF. A lone LF there stays, and so shows as a difference.
inline std::string fromconsole(std::string text) {
  if (!windows) return text;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

// Runs exe in dir, with args, standard input `in`; when fifo is given,
// `data` goes into the FIFO of that name in dir while the program runs;
// standard output goes to descriptor out when given (the console is then
// not captured).
inline result runexe(const std::string& exe, const std::string& dir, const std::string& in,
                     const std::string& fifo = "", const std::string& data = "",
                     const std::vector<std::string>& args = {}, int out = -1, const childsetup& setup = {}) {
  std::signal(SIGPIPE, SIG_IGN);  // a program that stops reading the FIFO
  spit(dir + "/.stdin", in);
  std::thread feeder;
  std::atomic<bool> done{false};
  if (!fifo.empty()) {
    std::string f = dir + "/" + fifo;
    unlink(f.c_str());
    mkfifo(f.c_str(), 0600);
    // The feeder waits for the program to open the FIFO, unless the run
    // ends first; a program that stops reading ends its writes (EPIPE).
    feeder = std::thread([f, &data, &done] {
      int fd;
      while ((fd = open(f.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && !done) usleep(100);
      if (fd < 0) return;
      fcntl(fd, F_SETFL, 0);
      for (std::size_t off = 0; off < data.size();) {
        ssize_t n = write(fd, data.data() + off, data.size() - off);
        if (n <= 0) break;
        off += static_cast<std::size_t>(n);
      }
      close(fd);
    });
  }
  std::vector<std::string> words = command(exe);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  auto once = [&]() -> result {
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(127);
      int i = setup.in >= 0 ? dup(setup.in) : open(".stdin", O_RDONLY);
      int o = out >= 0 ? dup(out) : open(".console", O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (i < 0 || o < 0) _exit(127);
      dup2(i, 0);
      dup2(o, 1);
      close(i);
      close(o);
      std::signal(SIGPIPE, SIG_DFL);
      for (const auto& e : setup.env) putenv(const_cast<char*>(e.c_str()));
      if (setup.fsize) {
        rlimit l{setup.fsize, setup.fsize};
        setrlimit(RLIMIT_FSIZE, &l);
      }
      if (setup.nofile) {
        rlimit l{setup.nofile, setup.nofile};
        setrlimit(RLIMIT_NOFILE, &l);
      }
      execv(argv[0], argv.data());
      _exit(127);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    return {out >= 0 ? std::string() : fromconsole(slurp(dir + "/.console")),
            WIFEXITED(st) ? WEXITSTATUS(st) : -WTERMSIG(st)};
  };
  result r = once();
  // The program's first act is its banner, and a program that crashes
  // under wine gets wine's crash report on its console. A console with
  // nothing at all is wine that never started the program (seen once, in
  // a CI run under load; never here): said here, and run again, once.
  if (windows && out < 0 && fifo.empty() && r.out.empty()) {
    std::fprintf(stderr, "runexe: wine gave no console at all (status %d); running again\n", r.status);
    r = once();
  }
  done = true;
  if (feeder.joinable()) feeder.join();
  return r;
}

// A temporary working directory for one run, removed with its files.
struct sandbox {
  std::string dir;
  // In base, /tmp by default.
  explicit sandbox(const std::string& base = "/tmp") {
    std::string t = base + "/datafan_e2eXXXXXX";
    dir = mkdtemp(t.data());
  }
  ~sandbox() { shell("rm -rf " + dir); }
  sandbox(const sandbox&) = delete;
  sandbox& operator=(const sandbox&) = delete;
  std::string path(const std::string& n) const { return dir + "/" + n; }
  void put(const std::string& n, const std::string& bytes) const { spit(path(n), bytes); }
  std::string get(const std::string& n) const { return slurp(path(n)); }
  bool exists(const std::string& n) const {
    struct stat st;
    return lstat(path(n).c_str(), &st) == 0;
  }
#if defined(DATAFAN_EXE)
  // Runs the program in the directory with the given standard input, after
  // the shell commands in pre; args are the program's arguments.
  result run(const std::string& in, const std::string& pre = "", const std::vector<std::string>& args = {},
             const childsetup& setup = {}) const {
    if (!pre.empty()) shell("cd " + dir + " && " + pre);
    return runexe(DATAFAN_EXE, dir, in, "", "", args, -1, setup);
  }
#endif
};

}  // namespace e2e
