// How the parts of zelks-render report a failure: a step that yields something returns
// std::variant<Value, Failure>, one that yields nothing std::optional<Failure>. The message is a
// whole Russian phrase that names what failed; the caller puts the option and the program's name
// in front of it.
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace writers {

struct Failure {
    std::string message;

    friend bool operator==(const Failure&, const Failure&) = default;
};

template <typename Value> using Result = std::variant<Value, Failure>;

} // namespace writers
