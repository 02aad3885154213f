// SPDX-License-Identifier: MIT
// The platform layer: the one place that calls the operating system for
// files, the console and signals. Everything else goes through it, so that
// a platform is one source beside textio/system/posix.cpp.
//
// Files are descriptors (small non-negative integers, -1 for none); every
// call that the system may interrupt is retried here, and every failure is
// returned to the caller, which reports it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace textio::sys {

// What makes two names one file, and what kind of file it is.
struct fileid {
  std::uint64_t dev = 0, ino = 0;
  bool regular = false;  // a regular file: it can be emptied and seeks
  bool pipe = false;     // a pipe or a socket
  bool anydev = false;   // the volume is not known (Windows: see windows.cpp): ino alone decides
};

// Whether a and b are one file.
inline bool samefile(const fileid& a, const fileid& b) {
  return a.ino == b.ino && (a.dev == b.dev || a.anydev || b.anydev);
}

// Opens an existing file for reading raw bytes; -1 when it cannot be
// opened or is a directory.
int openread(const char* name, fileid& id);

// Standard input as the data file: its descriptor (0), read as raw bytes
// from now on; -1 when it is not open.
int openstdin(fileid& id);

// Opens a file for writing, creating it when it does not exist, without
// emptying it; -1 when that fails. created: whether this call made it. On
// Windows a device (a reserved name such as AUX, COM1 or NUL, with any
// extension, or a name that opens as a character device) is refused: its
// "file" would take the data away (to a serial port, say) or drop them.
int opencreate(const char* name, fileid& id, bool& created);

// Whether truncatefile() may be expected to work on a file opened by
// opencreate, asked of the system without changing the file (its size set
// to what it is): so that a run learns of a file it cannot empty before it
// empties any. Some failures the system tells only when the emptying is
// done (an I/O error; on Windows a file that another program holds mapped).
bool cantruncate(int fd, const fileid& id);

// Truncates a file opened by opencreate to no bytes (a regular one;
// nothing else holds data to drop); false when that fails.
bool truncatefile(int fd, const fileid& id);

// Removes a file by name (closed first, for Windows); false when that fails.
bool removefile(const char* name);

// The file a name leads to (through links), without opening it; false
// when there is none.
bool nameid(const char* name, fileid& id);

// The file that descriptor fd is; false when it is not open.
bool fdid(int fd, fileid& id);

// Up to n bytes into buf: the count, 0 at the end, -1 on a read error. A
// descriptor that is not ready (non-blocking) is waited for.
long readsome(int fd, void* buf, std::size_t n);

// All n bytes of buf; false when a write fails (a full disk, an I/O error,
// a file-size limit, a pipe with no reader).
bool writeall(int fd, const void* buf, std::size_t n);

// Closes a file after its last write; false when the close reports an
// error (a network file system or a quota may report a lost write only
// there). Never retried: the descriptor is gone either way.
bool closefile(int fd);

// Moves a file back to its first byte; false when it cannot seek.
bool seekstart(int fd);

// Whether descriptor fd (0 standard input, 1 standard output) is a
// terminal.
bool isterminal(int fd);

// One byte of standard input straight from its descriptor (no buffer reads
// ahead), -1 at its end, stdinfailed on a read error. A standard input that
// is not ready (non-blocking, nothing there yet) is waited for.
constexpr int stdinfailed = -2;
int stdinbyte();

// The command-line arguments after the program's name, as bytes: on
// Windows from the wide command line, in UTF-8.
std::vector<std::string> arguments(int argc, char** argv);

// Windows: whether the console window was opened for this run alone (the
// program was started from Explorer, or a file was dropped on it), so that
// it would close, the messages unread, as the run ends. Elsewhere false.
bool ownconsole();

// Waits for a line of typed input (Enter), or the input's end.
void waitenter();

// Signals that would end the run in silence (a pipe whose reader left, a
// file-size limit) are ignored: the write fails instead, and is reported.
void quietsignals();

// For file-name completion: whether a path is a directory, and the names
// in a directory ("." for the working one), without "." and "..".
bool isdirectory(const std::string& path);
bool listdirectory(const std::string& dir, std::vector<std::string>& names);

}  // namespace textio::sys
