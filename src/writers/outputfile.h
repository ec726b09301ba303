// Writing a finished picture to its file all at once: the bytes go to a temporary file beside the
// target, which takes the target's name only when everything was written, so a failed run leaves
// neither a partial file nor the temporary behind, and a file already there keeps its old content.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace render {

// Returns why writing failed, as systemReason words it, or nullopt once path holds exactly bytes.
// A file that is replaced keeps its permissions; a new one gets those the umask leaves. A path
// that is a symbolic link is written where the link leads; the link itself stays.
std::optional<std::string> writeWholeFile(const std::string& path, std::string_view bytes);

// Why a system call failed, in Russian for the common causes (a missing folder, no permission,
// no space, a read-only file system ...), otherwise the system's own text and number.
std::string systemReason(int error);

} // namespace render
