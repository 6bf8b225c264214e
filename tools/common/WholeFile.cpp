#include "WholeFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>

#include "OutputFile.h"

namespace tavtool {

namespace {

std::string SystemReason()
{
    return errno ? std::strerror(errno) : "input/output error";
}

}  // namespace

bool ReadWholeFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes, std::string& error)
{
    errno = 0;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open: " + SystemReason();
        return false;
    }
    std::streamoff size = in.tellg();
    if (size < 0 || size >= std::streamoff(INT_MAX)) {
        error = "file too large (2 GB or more)";
        return false;
    }
    bytes.resize(size_t(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "cannot read: " + SystemReason();
        return false;
    }
    return true;
}

bool WriteWholeFile(const std::filesystem::path& path, std::span<const unsigned char> bytes, std::string& error)
{
    OutputFile output(path);
    {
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
    return output.Commit(error);
}

}  // namespace tavtool
