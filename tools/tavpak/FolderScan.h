// Gathers the folder tree a package is made from, in a stable order (names sorted
// byte-wise, each folder's files before its sub-folders' contents).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavpak {

struct ScannedFile {
    std::string packagePath;  // "\"-separated, relative to the scanned folder
    std::filesystem::path hostPath;
};

struct ScannedTree {
    std::vector<std::string> folders;  // every folder, parents first
    std::vector<ScannedFile> files;
};

// Scans `root`. Symbolic links to files are followed; links to folders and special files
// are refused, as are names a package cannot hold. `skip` (when it exists) is left out,
// so a package written into the folder it is made from does not pack itself. False with
// `where` (the host path concerned) and `why` set on failure.
bool ScanFolder(const std::filesystem::path& root, const std::filesystem::path& skip, ScannedTree& tree,
                std::string& where, std::string& why);

}  // namespace tavpak
