// Writing a finished picture to the file -o names, as trusted Unix tools write one. The kernel
// opens the path, so its permissions, its protection of links in shared folders and its limit on
// links followed apply; nothing here follows a link by hand.
//
// - A FIFO, a device, a socket, a terminal or a pipe behind /dev/stdout is written into, never
//   replaced.
// - A new file is written to a temporary beside it, which takes its name only once everything was
//   written, so a failed run leaves nothing behind.
// - An existing regular file keeps its owner, group, mode (less the setuid and setgid bits), ACLs,
//   extended attributes and hard links. It is replaced by such a temporary, with all of that copied
//   onto it, where that keeps everything; otherwise (a second hard link, a file reached through a
//   link, one whose owner cannot be given to a new file, a folder that takes no new files, a
//   bind mount) it is written in place, once the whole content is known and the space for it is
//   reserved, so that neither a full disk nor the file-size limit finds the old content half
//   overwritten: a picture is in memory anyway, a WAV's length is known beforehand, and a FLAC or
//   Ogg sound is first encoded whole into an anonymous file in memory.
// - A file the user may not write is refused, as the shell refuses it: every existing file is
//   opened as the shell's > opens it, so the kernel's rules for shared folders decide alike.
// - /dev/stdout, or any link to the program's standard output, writes to that stream.
// - A binary content is refused where the opened file is a terminal (/dev/tty, a link to it or to
//   a standard stream that is one), so that no bytes reach it.
#pragma once

#include "writers/result.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace writers {

// How a message shows a name from the path (the caller's escaping of control characters).
using ShowName = std::string (*)(std::string_view name);

// How a line is put into the terminal's charset before it is printed.
using Recode = std::string (*)(std::string_view utf8);

// What a file receives: bytes in memory, or a content made while it is written, one too large
// to be held whole (a long sound).
struct FileContent {
    // Writes the content into fd. seekable: fd is a regular file that stands at its start, which
    // the content may go back in to rewrite what it wrote and leaves at the content's end;
    // otherwise (a pipe, a device, a socket, a standard stream) it only appends. Returns nullopt
    // or why writing failed.
    std::function<std::optional<Failure>(int fd, bool seekable)> writeTo;
    // Its length, when known beforehand. A file written in place is checked for room before its
    // old content is touched: a content without a known length is first made whole in memory.
    std::optional<std::uint64_t> size;
    // The name of its format ("png", "wav" ...) when it is binary, which no terminal is given,
    // whatever name leads there; empty for text.
    std::string binaryFormat;
};

// Why a write into fd failed with errno value error, worded as for any file written here: a
// device, a pipe or a socket is named as such.
Failure writeFailureOf(int error, int fd);

// bytes, which must outlive the content, as a file's content.
FileContent contentOf(std::string_view bytes);

// Returns why writing failed, or nullopt once path holds exactly the content. The message names
// what failed: the folder (shown by show), the file or the device. From its success on, the
// signals of endOnSignals end the program quietly with exit code 0: its work is done.
std::optional<Failure> writeWholeFile(
    const std::string& path, const FileContent& content, ShowName show);
std::optional<Failure> writeWholeFile(
    const std::string& path, std::string_view bytes, ShowName show);

// Writes all of bytes at fd's position, again after an interrupted call; returns 0 or why it
// failed (an errno value). Only write(2), so it may run in a signal handler or without memory.
int writeAll(int fd, std::string_view bytes);

// From now on every catchable signal whose default action ends the process (SIGHUP, SIGINT,
// SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGPROF, SIGVTALRM, SIGPOLL, SIGPWR, SIGSTKFLT,
// SIGXCPU and the real-time signals) removes the temporary being written, if any, prints
// linePrefix and "прервано сигналом SIGTERM" (or the signal's name) as one line on stderr, recoded
// by toTerminal, and ends the program with exitCode. SIGPIPE removes the temporary too and then
// ends the program quietly by its default action, as a reader that goes away ends other tools;
// where the parent left it ignored it stays so, and the write fails with EPIPE instead. The
// faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT) remove the temporary with
// async-signal-safe calls only, print linePrefix and "аварийное завершение по сигналу SIGSEGV",
// and end by their default action, so that a core dump and the shell's report are kept. SIGXFSZ is
// ignored, so a write beyond the file-size limit fails with EFBIG and ends like any other failure.
void endOnSignals(const char* linePrefix, int exitCode, Recode toTerminal);

} // namespace writers
