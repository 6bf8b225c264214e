#include "OutputFile.h"

#include <atomic>
#include <system_error>

#include <unistd.h>

namespace tavtool {

namespace {

// Distinct temporary names for several outputs of one run.
std::atomic<unsigned> outputCounter{0};

}  // namespace

OutputFile::OutputFile(std::filesystem::path finalPath) : final(std::move(finalPath))
{
    // Beside the final file, so the rename stays inside one file system.
    temp = final;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(outputCounter++);
}

OutputFile::~OutputFile()
{
    if (committed) return;
    std::error_code ec;
    std::filesystem::remove(temp, ec);
}

bool OutputFile::Commit(std::string& error)
{
    std::error_code ec;
    std::filesystem::rename(temp, final, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    committed = true;
    return true;
}

}  // namespace tavtool
