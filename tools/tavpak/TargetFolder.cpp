/*
 * Keeps one handle on the target root and a chain of open handles for the folder path used last.
 * Folder reuses the longest leading part of that chain, closes the rest, then creates and opens
 * each remaining name relative to its parent's handle, refusing links. WriteFile writes into a
 * temporary name inside such a handle and renames it to the final name. Open must succeed before
 * Folder is called, and a handle from Folder may be closed by a later Folder call for another
 * path.
 */
#include "TargetFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tavpak {

namespace {

std::string Reason(int error)
{
    return std::strerror(error);
}

// Errors that would repeat for every later file (no space, quota, read-only file system, I/O
// error, no free descriptors), unlike a single bad name.
bool Lasting(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EROFS || error == EIO || error == EMFILE || error == ENFILE;
}

}  // namespace

TargetFolder::~TargetFolder()
{
    CloseFrom(0);
    if (rootFd >= 0) ::close(rootFd);
}

bool TargetFolder::Open(const std::filesystem::path& root, std::string& why)
{
    std::error_code ec;
    // The root and its parents are made through the ordinary path, so links in the path the user
    // gave are followed.
    std::filesystem::create_directories(root, ec);
    if (ec) {
        why = "cannot create the folder: " + ec.message();
        return false;
    }
    rootFd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0) {
        why = "cannot open the folder: " + Reason(errno);
        return false;
    }
    return true;
}

void TargetFolder::CloseFrom(size_t depth)
{
    while (chain.size() > depth) {
        ::close(chain.back().second);
        chain.pop_back();
    }
}

int TargetFolder::Folder(const std::vector<std::string>& names, std::string& why)
{
    // Counts the leading folders already open under the same names: with chain [a, b, c] and names
    // [a, b, d], keep is 2, c is closed and only d is opened.
    size_t keep = 0;
    while (keep < chain.size() && keep < names.size() && chain[keep].first == names[keep]) ++keep;
    CloseFrom(keep);
    for (size_t i = keep; i < names.size(); ++i) {
        int parent = i == 0 ? rootFd : chain[i - 1].second;
        // EEXIST is accepted here because the openat below refuses an existing name that is a link
        // or a file.
        if (::mkdirat(parent, names[i].c_str(), 0777) != 0 && errno != EEXIST) {
            why = "cannot create the folder: " + Reason(errno);
            return -1;
        }
        // O_NOFOLLOW: a symbolic link in the way is an error, never a way out.
        int fd = ::openat(parent, names[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            why = errno == ELOOP || errno == ENOTDIR ? "a symbolic link or a file is in the way (not followed)"
                                                     : "cannot open the folder: " + Reason(errno);
            return -1;
        }
        chain.emplace_back(names[i], fd);
    }
    // No names means the target itself.
    return names.empty() ? rootFd : chain.back().second;
}

bool TargetFolder::WriteFile(int dir, const std::string& name, std::span<const unsigned char> bytes,
                             std::string& why, bool& lasting)
{
    lasting = false;
    auto fail = [&](const std::string& what, int error) {
        why = what + Reason(error);
        lasting = Lasting(error);
        return false;
    };
    // The process id and a per-object counter make the temporary name unique, and O_EXCL makes
    // creation fail rather than reuse a name that is already there.
    std::string temp = ".tavpak-" + std::to_string(::getpid()) + "-" + std::to_string(temporaries++);
    int fd = ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return fail("cannot create the file: ", errno);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 is reported as EIO, so the loop cannot spin without progress.
            int error = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlinkat(dir, temp.c_str(), 0);
            return fail("cannot write the file: ", error);
        }
        done += size_t(n);
    }
    // close can report a write error that write did not, so its result decides success too.
    if (::close(fd) != 0) {
        int error = errno;
        ::unlinkat(dir, temp.c_str(), 0);
        return fail("cannot write the file: ", error);
    }
    // rename replaces a link of that name itself and never follows it.
    if (::renameat(dir, temp.c_str(), dir, name.c_str()) != 0) {
        int error = errno;
        ::unlinkat(dir, temp.c_str(), 0);
        return fail("cannot create the file: ", error);
    }
    return true;
}

}  // namespace tavpak
