// Writing a finished picture to its file all at once: the bytes go to a temporary file beside the
// target, which takes the target's name only when everything was written, so a failed run leaves
// neither a partial file nor the temporary behind.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace render {

// Returns why writing failed, or nullopt once path holds exactly bytes.
std::optional<std::string> writeWholeFile(const std::string& path, std::string_view bytes);

} // namespace render
