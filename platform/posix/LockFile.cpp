// Lock files with flock, in a folder only this user can write to.
#include "platform/LockFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavplat {

namespace {

std::string Reason(int error)
{
    return std::string(" (") + std::strerror(error) + ")";
}

}  // namespace

LockFile::Result LockFile::Take(const std::string& path, std::string& error)
{
    Release();
    // A holder removes its file as it ends. A newcomer that opened the file just before
    // may then lock a file no longer in the folder while a third copy creates and locks a
    // fresh one; so a lock counts only while its file is still the one at `path`, and the
    // newcomer tries again otherwise.
    for (int attempt = 0; attempt < 16; ++attempt) {
        int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            error = "cannot open the lock file " + path + Reason(errno);
            return Result::Failed;
        }
        struct stat held;
        if (fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || held.st_uid != geteuid()) {
            close(fd);
            error = "the lock file " + path + " is not a file of this user";
            return Result::Failed;
        }
        int locked;
        do locked = flock(fd, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const int why = errno;
            close(fd);
            if (why == EWOULDBLOCK) return Result::HeldElsewhere;
            error = "cannot lock " + path + Reason(why);
            return Result::Failed;
        }
        struct stat now;
        if (lstat(path.c_str(), &now) == 0 && now.st_dev == held.st_dev &&
            now.st_ino == held.st_ino) {
            fd_ = fd;
            path_ = path;
            return Result::Taken;
        }
        close(fd);
    }
    error = "the lock file " + path + " keeps being replaced";
    return Result::Failed;
}

void LockFile::Release()
{
    if (fd_ < 0) return;
    // Removed while still locked, so that nobody takes the lock of a removed file (see
    // Take).
    unlink(path_.c_str());
    close(fd_);
    fd_ = -1;
    path_.clear();
}

std::string PrivateRuntimeFolder(const std::string& name, std::string& error)
{
    const uid_t user = geteuid();
    struct stat st;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == user && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return runtime;

    const char* tmp = std::getenv("TMPDIR");
    const std::string folder =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + "-" + std::to_string(user);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot make the folder " + folder + Reason(errno);
        return {};
    }
    // A folder someone else made first, or one others may look into, is not used: they
    // could replace or hold the files in it.
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != user ||
        (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        error = "the folder " + folder + " is not private to this user (mode 0700, owned by user " +
                std::to_string(user) + ")";
        return {};
    }
    return folder;
}

}  // namespace tavplat
