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
//   bind mount) it is written in place, once the whole picture is in memory and the space for it
//   is reserved, so that a failure seldom finds the old content half overwritten.
// - A file the user may not write is refused, as the shell refuses it.
#pragma once

#include "writers/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace writers {

// How a message shows a name from the path (the caller's escaping of control characters).
using ShowName = std::string (*)(std::string_view name);

// Returns why writing failed, or nullopt once path holds exactly bytes. The message names what
// failed: the folder (shown by show), the file or the device.
std::optional<Failure> writeWholeFile(
    const std::string& path, std::string_view bytes, ShowName show);

// Writes all of bytes at fd's position, again after an interrupted call; returns 0 or why it
// failed (an errno value). Only write(2), so it may run in a signal handler or without memory.
int writeAll(int fd, std::string_view bytes);

// Why a system call failed, in Russian, for every errno value.
std::string systemReason(int error);

// From now on SIGTERM, SIGINT and SIGHUP remove the temporary being written, if any, print
// linePrefix and "прервано сигналом SIGTERM" (or the signal's name) as one line on stderr and end
// the program with exitCode; SIGXFSZ is ignored, so a write beyond the file-size limit fails with
// EFBIG and ends like any other failure. linePrefix must stay valid.
void endOnSignals(const char* linePrefix, int exitCode);

} // namespace writers
