// The running program's path from the process file system.
#include "platform/Executable.h"

#include <climits>
#include <unistd.h>

namespace tavplat {

std::string ExecutablePath()
{
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n <= 0 || size_t(n) >= sizeof buffer) return {};
    return std::string(buffer, size_t(n));
}

}  // namespace tavplat
