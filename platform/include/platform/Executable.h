// Where the running program lives.
#pragma once

#include <string>

namespace tavplat {

// The absolute path of the running program's file, or empty when the system does not
// say.
std::string ExecutablePath();

}  // namespace tavplat
