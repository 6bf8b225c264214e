// The folder tavpak extracts into. Folders and files are made relative to open folder
// handles and never through a symbolic link that is already there: a link planted in the
// target (img -> /elsewhere) is refused, not followed, so nothing lands outside the target.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tavpak {

class TargetFolder {
public:
    TargetFolder() = default;
    ~TargetFolder();
    TargetFolder(const TargetFolder&) = delete;
    TargetFolder& operator=(const TargetFolder&) = delete;

    // Opens the target folder, creating it (and its parents) when missing. The path the
    // user gave is followed as it stands; only what lies inside it is guarded.
    bool Open(const std::filesystem::path& root, std::string& why);

    // The handle of the folder reached by `names` below the target, each created when
    // missing; -1 with `why` set when one cannot be made or is not a plain folder. Handles
    // of the last chain of folders stay open, so files of one folder cost no walk.
    int Folder(const std::vector<std::string>& names, std::string& why);

    // Writes a file named `name` in the folder `dir` (a handle from Folder) through a
    // temporary name, so it appears whole or not at all. An existing symbolic link of that
    // name is replaced, never written through. False with `why` set, and `lasting` set when
    // the failure would hit every later file too (a full disk, a read-only file system).
    bool WriteFile(int dir, const std::string& name, std::span<const unsigned char> bytes, std::string& why,
                   bool& lasting);

private:
    void CloseFrom(size_t depth);

    int rootFd = -1;
    // The folders of the last chain opened: names and handles, outermost first.
    std::vector<std::pair<std::string, int>> chain;
    unsigned temporaries = 0;
};

}  // namespace tavpak
