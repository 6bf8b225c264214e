// An output file written under a temporary name beside its final path and renamed into
// place only when complete, so a failed or interrupted run leaves no partial file.
#pragma once

#include <filesystem>
#include <string>

namespace tavtool {

class OutputFile {
public:
    explicit OutputFile(std::filesystem::path finalPath);
    // Removes the temporary file unless Commit succeeded.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Where to write the content.
    const std::filesystem::path& TempPath() const { return temp; }
    const std::filesystem::path& FinalPath() const { return final; }
    // Moves the finished content to the final path (replacing any file there); false with
    // `error` set when that fails.
    bool Commit(std::string& error);

private:
    std::filesystem::path final;
    std::filesystem::path temp;
    bool committed = false;
};

}  // namespace tavtool
