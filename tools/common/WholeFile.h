// Reading and writing whole host files for the content tools.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tavtool {

// Reads the file; false with `error` set when it cannot be read or is 2 GB or larger
// (the engine's streams count in 32-bit positions).
bool ReadWholeFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes, std::string& error);

// Writes the file through a temporary name (see OutputFile), so it either appears whole
// or not at all; false with `error` set on failure.
bool WriteWholeFile(const std::filesystem::path& path, std::span<const unsigned char> bytes, std::string& error);

}  // namespace tavtool
