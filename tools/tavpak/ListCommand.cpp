// tavpak list PKG: the package's tree with sizes and storage.
#include <cstdio>

#include "Commands.h"
#include "PackageAccess.h"
#include "PackageDirectory.h"

namespace tavpak {

using tavio::ListPackage;
using tavio::PackageItem;

int RunList(const tavtool::Args& args, const tavtool::Reporter& report)
{
    const std::string& pkgPath = args.positional[0];
    TAVStreamHandle pkg = OpenForReading(pkgPath);
    if (!pkg) return report.Fail(pkgPath, "cannot open");
    std::vector<PackageItem> items;
    if (!ListPackage(pkg.get(), items)) return report.Fail(pkgPath, "corrupt package directory");

    std::printf("%10s %10s  %-9s %s\n", "SIZE", "PACKED", "STORAGE", "NAME");
    int files = 0, folders = 0;
    int64_t total = 0, packedTotal = 0;
    for (const PackageItem& item : items) {
        // Two spaces for each depth level.
        std::string indent(size_t(item.depth) * 2, ' ');
        // Only the last component is printed; the indent shows the rest.
        std::string name = item.path.substr(item.path.find_last_of('\\') + 1);  // npos + 1 is 0
        if (item.folder) {
            ++folders;
            std::printf("%10s %10s  %-9s %s%s\\\n", "", "", "folder", indent.c_str(), Printable(name).c_str());
            continue;
        }
        ++files;
        const TAVPKFileEntry& e = item.entry;
        std::optional<PackedForm> packed;
        // Stored and memory entries occupy exactly their size; other types are measured in the
        // package.
        if (e.type != TAVPKFileEntry::TYPE_STORED && e.type != TAVPKFileEntry::TYPE_MEMORY)
            packed = MeasurePacked(pkg.get(), e);
        // A packed entry that cannot be measured counts its logical size toward the packed total.
        int64_t occupied = packed ? packed->bytes : e.size;
        total += e.size;
        packedTotal += occupied;
        // StorageName prints "corrupt" when measuring failed.
        std::printf("%10d %10lld  %-9s %s%s\n", e.size, (long long)occupied, StorageName(e, packed).c_str(),
                    indent.c_str(), Printable(name).c_str());
    }
    // Totals are 64-bit, so many entries can sum beyond the int range.
    std::printf("%d files, %d folders, %lld bytes, %lld packed\n", files, folders, (long long)total,
                (long long)packedTotal);
    return tavtool::EXIT_OK;
}

}  // namespace tavpak
