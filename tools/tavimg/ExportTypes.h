// The engine file types that the `png` command turns back into PNG files. Each type
// reads one kind of file into one or more pictures; a type with several pictures (an
// image set) names each with a suffix that goes into its output file name.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Picture.h"

class TAVPalette;

namespace tavimg {

struct ExportInput {
    std::filesystem::path path;
    const TAVPalette* palette = nullptr;  // --palette, for 8-bit data; may be null
    bool alpha = false;                   // --alpha: bits 24-31 of 32-bit pixels are alpha
};

struct NamedPicture {
    std::string suffix;  // empty for a type's single picture
    Picture picture;
};

struct ExportType {
    std::string name;                     // the --type value
    std::vector<std::string> extensions;  // lower case, with the dot, for guessing the type
    std::string description;
    std::function<bool(const ExportInput&, std::vector<NamedPicture>&, std::string& error)> read;
};

// Raw images, PPM and PGM files, palettes and blend tables.
std::vector<ExportType> RawExportTypes();

// Every type the `png` command knows.
std::vector<ExportType> AllExportTypes();

}  // namespace tavimg
