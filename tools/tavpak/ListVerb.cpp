// tavpak list PKG: the package's tree with sizes and storage.
#include <cstdio>

#include "Verbs.h"
#include "PackageAccess.h"
#include "PackageDirectory.h"
#include "Printable.h"

namespace tavpak {

namespace {

int Run(const tavtool::Args& args, const tavtool::Reporter& report)
{
    const std::string& pkgPath = args.positional[0];
    std::string why;
    TAVStreamHandle pkg = OpenForReading(pkgPath, why);
    if (!pkg) return report.Fail(pkgPath, why);
    std::vector<tavio::PackageItem> items;
    if (!tavio::ListPackage(pkg.get(), items, &why)) return report.Fail(pkgPath, why);

    std::printf("%10s %10s  %-9s %s\n", "SIZE", "PACKED", "STORAGE", "NAME");
    int files = 0, folders = 0;
    int64_t total = 0, packedTotal = 0;
    // One PackedEntries serves the whole listing. It caches by data offset, so entries sharing an
    // offset are parsed once.
    PackedEntries packedEntries(pkg.get());
    for (const tavio::PackageItem& item : items) {
        // Each level of depth indents by two spaces.
        std::string indent(size_t(item.depth) * 2, ' ');
        // The name is made printable before it is written to the terminal.
        std::string name = tavtool::Printable(item.name);
        if (item.folder) {
            ++folders;
            std::printf("%10s %10s  %-9s %s%s\\\n", "", "", "folder", indent.c_str(), name.c_str());
            continue;
        }
        ++files;
        const TAVPKFileEntry& e = item.entry;
        std::optional<PackedForm> packed;
        // Only packed types are measured; stored and memory entries occupy their logical size.
        if (e.type != TAVPKFileEntry::TYPE_STORED && e.type != TAVPKFileEntry::TYPE_MEMORY)
            packed = packedEntries.Measure(e);
        // If measuring fails, the logical size is counted so the totals still add up; the storage
        // column then says "corrupt".
        int64_t occupied = packed ? packed->bytes : e.size;
        total += e.size;
        packedTotal += occupied;
        std::printf("%10d %10lld  %-9s %s%s\n", e.size, (long long)occupied, StorageName(e, packed).c_str(),
                    indent.c_str(), name.c_str());
    }
    // The 64-bit totals are cast to long long to match %lld.
    std::printf("%d files, %d folders, %lld bytes, %lld packed\n", files, folders, (long long)total,
                (long long)packedTotal);
    return tavtool::EXIT_OK;
}

}  // namespace

tavtool::Verb ListVerb()
{
    return {"list", "PKG", "show the folders and entries of a package with sizes and storage",
            "PKG may name a package inside a package: outer.TAV@inner.TAV.", {}, 1, 1, Run};
}

}  // namespace tavpak
