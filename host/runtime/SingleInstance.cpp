#include "SingleInstance.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <unistd.h>

SingleInstance::SingleInstance(const std::string& deviceRoot)
{
    // One lock per device, so hosts on different device folders (tests running side by
    // side) do not stop each other. The lock lives in the temporary folder, not on the
    // device, which may be read-only.
    char resolved[PATH_MAX];
    std::string key = realpath(deviceRoot.c_str(), resolved) ? resolved : deviceRoot;
    const char* tmp = std::getenv("TMPDIR");
    path_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/TGSWinCE-" + std::to_string(getuid()) + "-" +
            std::to_string(std::hash<std::string>{}(key)) + ".lock";
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        close(fd_);
        fd_ = -1;
    }
}

SingleInstance::~SingleInstance()
{
    if (fd_ >= 0) {
        flock(fd_, LOCK_UN);
        close(fd_);
    }
}
