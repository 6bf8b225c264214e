#include "SingleInstance.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// FNV-1a: the same name for the same device in every build of the host.
uint64_t NameHash(const std::string& text)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace

SingleInstance::SingleInstance(const std::string& deviceRoot)
{
    // One lock per device, so hosts on different device folders (tests running side by
    // side) do not stop each other. The lock lives in the user's run-time folder, not on
    // the device, which may be read-only.
    const std::string folder = tavplat::PrivateRuntimeFolder("TGSWinCE", error_);
    if (folder.empty()) return;
    char resolved[PATH_MAX];
    const std::string key = realpath(deviceRoot.c_str(), resolved) ? resolved : deviceRoot;
    char name[40];
    std::snprintf(name, sizeof name, "/TGSWinCE-%016llx.lock",
                  static_cast<unsigned long long>(NameHash(key)));
    path_ = folder + name;
    switch (lock_.Take(path_, error_)) {
    case tavplat::LockFile::Result::Taken:
        state_ = State::First;
        break;
    case tavplat::LockFile::Result::HeldElsewhere:
        state_ = State::AlreadyRunning;
        break;
    case tavplat::LockFile::Result::Failed:
        state_ = State::Failed;
        break;
    }
}
