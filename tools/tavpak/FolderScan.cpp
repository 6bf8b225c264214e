/*
 * Walks a host folder depth-first into a ScannedTree. A Scanner holds the output tree and the
 * caller's where/why strings. Each Scan lists one folder, sorts it by file name and appends its
 * files. It then records and descends into each sub-folder, adding a backslash to the package
 * path. The first problem ends the whole walk: Fail fills where and why, and false propagates up.
 * The skip path is resolved once and compared with each file's resolved path.
 */
#include "FolderScan.h"

#include <algorithm>

#include "PackageWriter.h"

namespace tavpak {

namespace fs = std::filesystem;

namespace {

class Scanner {
public:
    Scanner(const fs::path& skip, ScannedTree& tree, std::string& where, std::string& why)
        : tree(tree), where(where), why(why)
    {
        std::error_code ec;
        // Resolving the path lets a different spelling of the same file still match. If skip does
        // not exist, skipPath stays empty and nothing is left out.
        if (fs::exists(skip, ec)) skipPath = fs::weakly_canonical(skip, ec);
    }

    bool Scan(const fs::path& folder, const std::string& prefix)
    {
        std::error_code ec;
        std::vector<fs::directory_entry> entries;
        // Entries are collected first because directory order is unspecified; sorting makes the
        // result stable.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
        if (ec) return Fail(folder, ec.message());
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });

        std::vector<std::pair<fs::path, std::string>> subFolders;
        for (const fs::directory_entry& entry : entries) {
            std::string name = entry.path().filename().string();
            std::string nameProblem;
            if (!PackageWriter::IsValidName(name, nameProblem)) return Fail(entry.path(), nameProblem);
            std::string packagePath = prefix + name;

            // The link test comes first because is_directory follows links.
            if (entry.is_symlink(ec) && entry.is_directory(ec))
                return Fail(entry.path(), "symbolic link to a folder (not followed)");
            if (entry.is_directory(ec)) {
                subFolders.emplace_back(entry.path(), packagePath);
            } else if (entry.is_regular_file(ec)) {
                // Only regular files are compared with skip.
                if (!skipPath.empty() && fs::weakly_canonical(entry.path(), ec) == skipPath) continue;
                tree.files.push_back({packagePath, entry.path()});
            } else {
                return Fail(entry.path(), "not a regular file or folder");
            }
        }
        // Sub-folders are handled after all of this folder's files, so the files come before
        // anything deeper.
        for (const auto& [path, packagePath] : subFolders) {
            // The folder is recorded before its contents, keeping parents first.
            tree.folders.push_back(packagePath);
            if (!Scan(path, packagePath + "\\")) return false;
        }
        return true;
    }

private:
    bool Fail(const fs::path& path, const std::string& reason)
    {
        where = path.string();
        why = reason;
        return false;
    }

    ScannedTree& tree;
    std::string& where;
    std::string& why;
    fs::path skipPath;
};

}  // namespace

bool ScanFolder(const fs::path& root, const fs::path& skip, ScannedTree& tree, std::string& where,
                std::string& why)
{
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        where = root.string();
        why = "not a folder";
        return false;
    }
    return Scanner(skip, tree, where, why).Scan(root, "");
}

}  // namespace tavpak
