// Reading and writing whole host files for the content tools.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tavtool {

// Reads the file; false with `error` set when it cannot be read, is not a regular file
// or is 2 GB or larger (the engine's streams count in 32-bit positions).
bool ReadWholeFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes, std::string& error);

// Whether an input file can be opened for reading and is not a folder; false with `error`
// set ("no such file", "is a folder, not a file", ...) otherwise. For inputs handed to a
// library that would only say it cannot read them.
bool CheckReadableFile(const std::filesystem::path& path, std::string& error);

// The reason for an errno value from opening an input: "no such file" for a missing one.
std::string WhyUnreadable(int error);

// Writes the file through a temporary name (see OutputFile), so it either appears whole
// or not at all; false with `error` set on failure.
bool WriteWholeFile(const std::filesystem::path& path, std::span<const unsigned char> bytes, std::string& error);

}  // namespace tavtool
