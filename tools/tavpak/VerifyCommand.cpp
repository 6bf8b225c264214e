// tavpak verify PKG: every entry found by its name and read (decoded) whole.
#include <cstdio>

#include "Commands.h"
#include "PackageAccess.h"
#include "PackageDirectory.h"

namespace tavpak {

using tavio::ListPackage;
using tavio::PackageItem;

namespace {

// Why the entry cannot be served as listed, or an empty string when it can.
std::string Problem(TAVStream* pkg, const PackageItem& item)
{
    // The engine finds entries by name: an entry it cannot find, or finds as another
    // entry of the same name, is unreachable for games.
    std::u16string address = u"@";
    for (char c : item.path) address += char16_t(static_cast<signed char>(c));
    TAVPKFileEntry found{};
    if (TAVPackageFile::SeekEntry(pkg, address.c_str(), found) != 0) return "cannot be found by its name";
    if (found.offset != item.entry.offset || found.type != item.entry.type)
        return "hidden by an earlier entry of the same name";

    std::optional<std::vector<unsigned char>> content = ReadEntry(pkg, item.entry);
    if (!content) return "cannot be read or decoded";
    if (content->size() != size_t(item.entry.size)) return "holds fewer bytes than its size";
    return "";
}

}  // namespace

int RunVerify(const tavtool::Args& args, const tavtool::Reporter& report)
{
    const std::string& pkgPath = args.positional[0];
    TAVStreamHandle pkg = OpenForReading(pkgPath);
    if (!pkg) return report.Fail(pkgPath, "cannot open");
    std::vector<PackageItem> items;
    if (!ListPackage(pkg.get(), items)) return report.Fail(pkgPath, "corrupt package directory");

    int entries = 0, bad = 0;
    for (const PackageItem& item : items) {
        if (item.folder) continue;
        ++entries;
        std::string problem = Problem(pkg.get(), item);
        if (problem.empty()) continue;
        ++bad;
        report.Fail(pkgPath + "@" + Printable(item.path), problem);
    }
    if (bad > 0) {
        std::fprintf(stderr, "%s: %d of %d entries failed\n", pkgPath.c_str(), bad, entries);
        return tavtool::EXIT_FAILED;
    }
    std::printf("%s: %d entries OK\n", pkgPath.c_str(), entries);
    return tavtool::EXIT_OK;
}

}  // namespace tavpak
