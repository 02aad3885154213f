// SPDX-License-Identifier: MIT
// The prompts at a terminal: the real executable on a pseudo-terminal,
// typed at as a person would, after each prompt is on the screen.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "runexe.h"

namespace {

const char* askname = "Enter input filename:";
const char* askprefix = "Enter output filename prefix:";

struct session {
  int fd = -1;
  pid_t pid = -1;
  std::string screen;  // every byte the program wrote so far

  explicit session(const std::string& dir) {
    pid = forkpty(&fd, nullptr, nullptr, nullptr);
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(127);
      setenv("TERM", "xterm", 1);
      setenv("HOME", dir.c_str(), 1);  // no settings file of the tester's
      execl(DATAFAN_EXE, DATAFAN_EXE, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~session() {
    if (fd >= 0) close(fd);
  }
  // Reads until the screen holds text after position from, or 5 s pass.
  bool waitfor(const std::string& text, std::size_t from = 0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (screen.find(text, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > end) return false;
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char b[4096];
      ssize_t n = read(fd, b, sizeof b);
      if (n <= 0) return false;
      screen.append(b, static_cast<std::size_t>(n));
    }
    return true;
  }
  // Types once the editor reads: its terminal leaves canonical mode (the
  // pseudo-terminal's two sides share one mode). Keys typed before that
  // would be taken by the line discipline, as at any terminal.
  void type(const std::string& keys) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    termios t{};
    while (tcgetattr(fd, &t) == 0 && (t.c_lflag & ICANON) && std::chrono::steady_clock::now() < end) usleep(1000);
    for (char c : keys) {  // one key at a time, as typed
      ASSERT_EQ(write(fd, &c, 1), 1);
      usleep(2000);
    }
  }
  // The exit status; a program still waiting after 5 s is stopped.
  int status() {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int st = 0;
    while (waitpid(pid, &st, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > end) {
        kill(pid, SIGKILL);
        waitpid(pid, &st, 0);
        return -1;
      }
      pollfd p{fd, POLLIN, 0};
      char b[4096];
      ssize_t n = poll(&p, 1, 20) > 0 ? read(fd, b, sizeof b) : 0;
      if (n > 0) screen.append(b, static_cast<std::size_t>(n));
    }
    // What it wrote last is still in the terminal: read to the end (EIO
    // once the program's side is closed).
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      char b[4096];
      ssize_t n = poll(&p, 1, 50) > 0 ? read(fd, b, sizeof b) : 0;
      if (n <= 0) break;
      screen.append(b, static_cast<std::size_t>(n));
    }
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
};

std::vector<std::string> names(const std::string& dir) {
  std::vector<std::string> v;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) v.push_back(e->d_name);
    closedir(d);
  }
  return v;
}

TEST(Terminal, EditingAndCompletion) {
#if !defined(DATAFAN_LIBEDIT)
  GTEST_SKIP() << "built without libedit";
#endif
  const std::string left = "\x1b[D", up = "\x1b[A";
  // Every name in the directory, sorted, as Tab on an empty word lists
  // them: a directory with its "/", a blank as "?", hidden names not at all.
  const std::string all = "datafile.txt  my?file.txt  my?folder/  subdir/  ";
  enum bell { any, none, rings };
  struct tcase {
    const char* what;
    std::string name, prefix;  // keys typed at each prompt; prefix empty: no prompt comes
    std::string file;          // a file that must exist afterwards
    int status;
    std::vector<std::string> shows = {};  // texts the screen shows after the first prompt
    bell beep = any;                      // whether the terminal's bell rang after it (Up with
                                          // nothing before rings libedit's own: not asked)
  } cases[] = {
      {"whole names", "datafile.txt\r", "p\r", "p.1", 0, {}, none},
      {"Tab completes a unique start", "dataf\t\r", "q\r", "q.2", 0, {}, none},
      {"Tab completes a directory, then goes on", "sub\tinner.txt\r", "r\r", "r.1", 0, {}, none},
      {"Left arrow edits the word", "datafile.txt\r", "ot" + left + "u\r", "out.1", 0},
      {"Up arrow before the word", up + "datafile.txt\r", up + "s\r", "s.1", 0},
      {"Ctrl-D at the first prompt ends the input", "\x04", "", "", 1},
      {"Tab on an empty word lists every name, then typing goes on", "\tdatafile.txt\r", "p\r", "p.1", 0, {all},
       none},
      // A blank would end the word: such names are shown, never put in.
      {"Tab lists names with a blank and inserts nothing", "my\t\r", "", "", 1,
       {"my?file.txt  my?folder/  ", " Failed to open file: my "}, none},
      {"Tab beeps where no name begins so", "zz\t\r", "", "", 1, {" Failed to open file: zz "}, rings},
  };
  for (const auto& c : cases) {
    char t[] = "/tmp/datafan_ptyXXXXXX";
    std::string dir = mkdtemp(t);
    std::ofstream(dir + "/datafile.txt") << "1 2 0\n3 4 1\n";
    e2e::shell("mkdir " + dir + "/subdir && printf '1 2\\n3 4\\n' > " + dir + "/subdir/inner.txt");
    e2e::shell("cd " + dir + " && mkdir 'my folder' && : > 'my file.txt' && : > .hidden");
    session s(dir);
    ASSERT_TRUE(s.waitfor(askname)) << c.what;
    const std::size_t typed = s.screen.size();
    s.type(c.name);
    if (!c.prefix.empty()) {
      ASSERT_TRUE(s.waitfor(askprefix)) << c.what << "\n" << s.screen;
      s.type(c.prefix);
    }
    EXPECT_EQ(s.status(), c.status) << c.what << "\n" << s.screen;
    if (!c.file.empty()) {
      EXPECT_EQ(access((dir + "/" + c.file).c_str(), F_OK), 0) << c.what << "\n" << s.screen;
    }
    for (const auto& text : c.shows)
      EXPECT_NE(s.screen.find(text, typed), std::string::npos) << c.what << "\n" << s.screen;
    EXPECT_EQ(s.screen.find(".hidden"), std::string::npos) << c.what << "\n" << s.screen;
    if (c.beep != any) {
      EXPECT_EQ(s.screen.find('\a', typed) != std::string::npos, c.beep == rings) << c.what << "\n" << s.screen;
    }
    for (const auto& n : names(dir))
      for (char ch : n) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) << c.what << ": " << n;
    e2e::shell("rm -rf " + dir);
  }
}

}  // namespace
