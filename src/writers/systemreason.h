// Why a system call failed, worded in Russian for the tools' messages.
#pragma once

#include <string>

namespace writers {

// Why a system call failed, in Russian, for every errno value; a value the system has no name
// for is given by its number.
std::string systemReason(int error);

} // namespace writers
