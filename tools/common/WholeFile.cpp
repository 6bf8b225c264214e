/*
 * Reads and writes whole host files with messages meant for users. Inputs are opened with POSIX
 * open and fstat, so missing files, folders and special files each get their own reason. Writing
 * goes through OutputFile, so the final path only ever receives finished content. Each function
 * reports failure by returning false and setting `error`.
 */
#include "WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>

#include "OutputFile.h"

namespace tavtool {

namespace {

std::string SystemReason()
{
    // Falls back to a fixed text when errno is 0, as after a read that returned no data.
    return errno ? std::strerror(errno) : "input/output error";
}

}  // namespace

std::string WhyUnreadable(int error)
{
    switch (error) {
    case ENOENT: return "no such file";
    case EISDIR: return "is a folder, not a file";
    default: return "cannot open: " + std::string(std::strerror(error));
    }
}

bool ReadWholeFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes, std::string& error)
{
    // O_NONBLOCK keeps open from waiting on a FIFO with no writer; the file-type checks below then
    // reject it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = WhyUnreadable(errno);
        return false;
    }
    struct stat st {};
    bool ok = false;
    if (::fstat(fd, &st) != 0) {
        error = "cannot read: " + SystemReason();
    } else if (S_ISDIR(st.st_mode)) {
        error = WhyUnreadable(EISDIR);
    } else if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
    } else if (st.st_size >= off_t(INT_MAX)) {
        error = "file too large (2 GB or more)";
    } else {
        bytes.resize(size_t(st.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            // An interrupted read is retried; end of file or an error before the expected size
            // leaves ok false.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += size_t(n);
        }
        ok = done == bytes.size();
        if (!ok) error = "cannot read: " + SystemReason();
    }
    ::close(fd);
    return ok;
}

bool CheckReadableFile(const std::filesystem::path& path, std::string& error)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = WhyUnreadable(errno);
        return false;
    }
    struct stat st {};
    bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    ::close(fd);
    if (folder) error = WhyUnreadable(EISDIR);
    return !folder;
}

bool WriteWholeFile(const std::filesystem::path& path, std::span<const unsigned char> bytes, std::string& error)
{
    OutputFile output(path);
    {
        // Cleared so SystemReason reports the failure of this create or write rather than an errno
        // left by earlier work.
        errno = 0;
        std::ofstream out(output.TempPath(), std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot create: " + SystemReason();
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        if (!out) {
            error = "cannot write: " + SystemReason();
            return false;
        }
    }
    // The block above closes the stream before the rename; an early return lets the OutputFile
    // destructor remove the temporary file.
    return output.Commit(error);
}

}  // namespace tavtool
