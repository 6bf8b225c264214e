// Where the running program lives.
#pragma once

#include <string>

#include "platform/Export.h"

namespace tavplat {

// The absolute path of the running program's file, or empty when the system does not
// say.
TAVPLAT_API std::string ExecutablePath();

}  // namespace tavplat
