// tavpak extract PKG DIR [ENTRY...]: entries written out as host files.
//
// The work is one pass over the listing: a request is matched against the items folder by
// folder, and a folder that cannot be made is reported once while the entries below it
// are skipped, so a package of many entries gives as many messages as it has faults.
#include <algorithm>
#include <filesystem>

#include "Verbs.h"
#include "PackageAccess.h"
#include "PackageDirectory.h"
#include "PackageWriter.h"
#include "Printable.h"
#include "TargetFolder.h"

namespace tavpak {

namespace {

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
               return up(x) == up(y);
           });
}

// "img/Title.rle" as names: "\" or "/" between them, empty names (outer or doubled
// separators) dropped.
std::vector<std::string> RequestNames(const std::string& request)
{
    std::vector<std::string> names;
    size_t start = 0;
    for (size_t i = 0; i <= request.size(); ++i) {
        if (i < request.size() && request[i] != '\\' && request[i] != '/') continue;
        if (i > start) names.push_back(request.substr(start, i - start));
        start = i + 1;
    }
    return names;
}

// Marks the items a request names: the entry or folder itself and everything inside that
// folder. Items come parents first, so each item's match follows from its parent's.
bool MarkRequest(const std::vector<tavio::PackageItem>& items, const std::vector<std::string>& want,
                 std::vector<bool>& chosen)
{
    const int whole = int(want.size());
    std::vector<int> matched(items.size(), -1);  // request names matched along the path
    bool found = false;
    for (size_t i = 0; i < items.size(); ++i) {
        int above = items[i].parent >= 0 ? matched[size_t(items[i].parent)] : 0;
        if (above == whole)
            matched[i] = whole;
        else if (above >= 0 && SameName(items[i].name, want[size_t(above)]))
            matched[i] = above + 1;
        if (matched[i] == whole && whole > 0) {
            chosen[i] = true;
            found = true;
        }
    }
    return found;
}

// The names of the folders from the root down to items[index] (included when it is a folder).
std::vector<std::string> FolderNames(const std::vector<tavio::PackageItem>& items, size_t index)
{
    std::vector<std::string> names;
    int i = items[index].folder ? int(index) : items[index].parent;
    for (; i >= 0; i = items[size_t(i)].parent) names.push_back(items[size_t(i)].name);
    std::reverse(names.begin(), names.end());
    return names;
}

int Run(const tavtool::Args& args, const tavtool::Reporter& report)
{
    const std::string& pkgPath = args.positional[0];
    const std::filesystem::path outDir = args.positional[1];
    std::string why;
    TAVStreamHandle pkg = OpenForReading(pkgPath, why);
    if (!pkg) return report.Fail(pkgPath, why);
    std::vector<tavio::PackageItem> items;
    if (!tavio::ListPackage(pkg.get(), items, &why)) return report.Fail(pkgPath, why);

    // Every request must name something before anything is written.
    std::vector<bool> chosen(items.size(), args.positional.size() == 2);
    int result = tavtool::EXIT_OK;
    for (size_t r = 2; r < args.positional.size(); ++r)
        if (!MarkRequest(items, RequestNames(args.positional[r]), chosen))
            result = report.Fail(pkgPath + "@" + args.positional[r], "not in the package");
    if (result != tavtool::EXIT_OK) return result;

    TargetFolder target;
    if (!target.Open(outDir, why)) return report.Fail(outDir.string(), why);

    // A folder that failed is reported once; the items below it are skipped.
    std::vector<bool> failed(items.size(), false);
    auto label = [&](size_t i) { return pkgPath + "@" + tavtool::Printable(tavio::PackageItemPath(items, i)); };
    for (size_t i = 0; i < items.size(); ++i) {
        const tavio::PackageItem& item = items[i];
        if (item.parent >= 0 && failed[size_t(item.parent)]) {
            failed[i] = true;
            continue;
        }
        if (!chosen[i]) continue;
        if (!PackageWriter::IsValidName(item.name, why)) {
            failed[i] = true;
            result = report.Fail(label(i), "not extracted: " + why);
            continue;
        }
        int dir = target.Folder(FolderNames(items, i), why);
        if (dir < 0) {
            failed[i] = true;
            // The folder that could not be made is the item's own or, for a file, its parent.
            result = report.Fail(label(item.folder ? i : size_t(item.parent)), "not extracted: " + why);
            if (!item.folder) failed[size_t(item.parent)] = true;
            continue;
        }
        if (item.folder) continue;
        std::optional<std::vector<unsigned char>> content = ReadEntry(pkg.get(), item.entry);
        if (!content) {
            result = report.Fail(label(i), "cannot be read or decoded");
            continue;
        }
        bool lasting = false;
        if (!target.WriteFile(dir, item.name, *content, why, lasting)) {
            result = report.Fail(label(i), why);
            if (lasting) return report.Fail(outDir.string(), "extraction stopped");
        }
    }
    return result;
}

}  // namespace

tavtool::Verb ExtractVerb()
{
    return {"extract", "PKG DIR [ENTRY...]", "write the entries (all, or the ENTRY files and folders) under DIR",
            "ENTRY paths use \\ or / and ignore ASCII case. Nothing is written through a symbolic\n"
            "link that is already inside DIR: such a link in the way is reported.",
            {}, 2, -1, Run};
}

}  // namespace tavpak
