// Exclusive lock files: at most one holder per file across processes, released when the
// holder ends however it ends, and removed by a holder that ends normally.
#pragma once

#include <string>

namespace tavplat {

class LockFile {
public:
    enum class Result {
        Taken,          // this object holds the lock
        HeldElsewhere,  // another holder has it
        Failed,         // the file cannot be made or locked (see the error)
    };

    LockFile() = default;
    // Releases the lock and removes its file.
    ~LockFile() { Release(); }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Takes the lock at `path` without waiting, creating the file (mode 0600) when
    // missing. A link or anything but a regular file of this user at `path` is refused.
    // On Failed, `error` says why.
    Result Take(const std::string& path, std::string& error);
    // Removes the file and releases the lock (harmless when none is held).
    void Release();

    bool Held() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};

// The folder for this user's run-time files such as locks, where no other user can
// create or replace files: $XDG_RUNTIME_DIR when it is a folder of this user that others
// cannot write to, else the folder "<name>-<user id>" in $TMPDIR (or /tmp), made with
// mode 0700 when missing and used only when it belongs to this user and others have no
// access to it. Empty, with `error` saying why, when neither can be used.
std::string PrivateRuntimeFolder(const std::string& name, std::string& error);

}  // namespace tavplat
