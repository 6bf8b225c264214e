// tavpak extract PKG DIR [ENTRY...]: entries written out as host files.
#include <algorithm>
#include <filesystem>

#include "Commands.h"
#include "PackageAccess.h"
#include "PackageDirectory.h"
#include "PackageWriter.h"
#include "WholeFile.h"

namespace tavpak {

using tavio::ListPackage;
using tavio::PackageItem;

namespace fs = std::filesystem;

namespace {

// "img/Title.rle" as the listing spells paths: "\" separators, no outer separators.
std::string NormalisedRequest(std::string request)
{
    // "/img/Title.rle/" becomes "img\Title.rle"; a request made only of separators becomes "".
    std::replace(request.begin(), request.end(), '/', '\\');
    size_t first = request.find_first_not_of('\\');
    size_t last = request.find_last_not_of('\\');
    return first == std::string::npos ? "" : request.substr(first, last - first + 1);
}

bool SamePath(std::string_view a, std::string_view b)
{
    // Only a-z are folded, so bytes outside ASCII letters must match exactly.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
               return up(x) == up(y);
           });
}

// Whether `item` is the requested entry or lies inside the requested folder.
bool Selected(const PackageItem& item, const std::string& request)
{
    if (SamePath(item.path, request)) return true;
    // The separator must come right after the prefix, so "img" selects "img\a" but not "imgs\a".
    return item.path.size() > request.size() && item.path[request.size()] == '\\' &&
           SamePath(std::string_view(item.path).substr(0, request.size()), request);
}

// The host path for an entry under `root`, or false when a name could escape the folder
// or is not a name the host can hold.
bool HostPathFor(const fs::path& root, const std::string& packagePath, fs::path& out, std::string& why)
{
    out = root;
    size_t start = 0;
    // i runs one past the end so the last name is handled. An empty name from a doubled or outer
    // separator still goes through IsValidName.
    for (size_t i = 0; i <= packagePath.size(); ++i) {
        if (i < packagePath.size() && packagePath[i] != '\\') continue;
        std::string name = packagePath.substr(start, i - start);
        // Stops at the first name the host cannot hold; `why` carries the reason.
        if (!PackageWriter::IsValidName(name, why)) return false;
        out /= name;
        start = i + 1;
    }
    return true;
}

}  // namespace

int RunExtract(const tavtool::Args& args, const tavtool::Reporter& report)
{
    const std::string& pkgPath = args.positional[0];
    const fs::path outDir = args.positional[1];
    TAVStreamHandle pkg = OpenForReading(pkgPath);
    if (!pkg) return report.Fail(pkgPath, "cannot open");
    std::vector<PackageItem> items;
    if (!ListPackage(pkg.get(), items)) return report.Fail(pkgPath, "corrupt package directory");

    // Every request must name something before anything is written.
    std::vector<const PackageItem*> chosen;
    int result = tavtool::EXIT_OK;
    // With no ENTRY arguments, every item is chosen.
    if (args.positional.size() == 2) {
        for (const PackageItem& item : items) chosen.push_back(&item);
    }
    for (size_t r = 2; r < args.positional.size(); ++r) {
        std::string request = NormalisedRequest(args.positional[r]);
        bool found = false;
        for (const PackageItem& item : items) {
            if (!Selected(item, request)) continue;
            found = true;
            // Overlapping requests such as "img" and "img\a" select the same item twice; the
            // pointer check keeps one copy.
            if (std::find(chosen.begin(), chosen.end(), &item) == chosen.end()) chosen.push_back(&item);
        }
        // The loop goes on after a miss, so every unknown request is reported.
        if (!found) result = report.Fail(pkgPath + "@" + args.positional[r], "not in the package");
    }
    // Nothing is written if any request named nothing.
    if (result != tavtool::EXIT_OK) return result;

    std::error_code ec;
    for (const PackageItem* item : chosen) {
        std::string label = pkgPath + "@" + Printable(item->path);
        fs::path host;
        std::string why;
        if (!HostPathFor(outDir, item->path, host, why)) {
            result = report.Fail(label, "not extracted: " + why);
            // A failed item does not stop the others; result keeps the failure code.
            continue;
        }
        // A folder item creates its own path and a file creates its parent, so an empty folder is
        // still extracted.
        fs::create_directories(item->folder ? host : host.parent_path(), ec);
        if (ec) {
            result = report.Fail(host.string(), "cannot create the folder: " + ec.message());
            continue;
        }
        // A folder has nothing more to write once its path exists.
        if (item->folder) continue;
        std::optional<std::vector<unsigned char>> content = ReadEntry(pkg.get(), item->entry);
        if (!content) {
            result = report.Fail(label, "cannot be read or decoded");
            continue;
        }
        // A write error is reported against the host path and the loop continues.
        if (!tavtool::WriteWholeFile(host, *content, why)) result = report.Fail(host.string(), why);
    }
    return result;
}

}  // namespace tavpak
