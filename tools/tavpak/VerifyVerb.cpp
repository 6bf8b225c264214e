// tavpak verify PKG: every entry reachable by its name and readable (decoded) whole.
//
// Games reach an entry by its path: the engine walks down one folder per component, taking
// the first folder of that name (ASCII case ignored), then the first file of that name.
// The walk is done here once for the whole listing, with a set of the names each folder
// has already shown, so a folder of 20,000 entries costs 20,000 steps, not 20,000 walks.
#include <cstdio>
#include <unordered_set>

#include "Verbs.h"
#include "PackageAccess.h"
#include "PackageDirectory.h"
#include "Printable.h"

namespace tavpak {

namespace {

// Why games cannot address a stored name through "package@path", or "" when they can:
// paths are split into folders at "\" and "/", and at the last "@" into container and
// entry.
std::string NameProblem(const std::string& name)
{
    if (name.empty()) return "has an empty name";
    if (name.find_first_of("\\/@") != std::string::npos) return "has a name holding '\\', '/' or '@'";
    return "";
}

class Verifier {
public:
    Verifier(TAVStream* pkg, const std::vector<tavio::PackageItem>& items) : items(items), packed(pkg)
    {
        dir.Open(pkg);
    }

    // Reports every problem; returns the number of entries that failed.
    int Run(const std::string& pkgPath, const tavtool::Reporter& report, int& entries)
    {
        // Folders games cannot enter: each is reported once, with the entries it hides.
        std::vector<int> blockedBy(items.size(), -1);
        std::vector<std::string> blockReason(items.size());
        std::vector<int> hiddenCount(items.size(), 0);
        for (size_t i = 0; i < items.size(); ++i) {
            const tavio::PackageItem& item = items[i];
            int parentBlock = item.parent >= 0 ? blockedBy[size_t(item.parent)] : -1;
            if (parentBlock >= 0) {
                blockedBy[i] = parentBlock;
                if (!item.folder) ++hiddenCount[size_t(parentBlock)];
                continue;
            }
            if (!item.folder) continue;
            std::string problem = NameProblem(item.name);
            if (problem.empty() && !FirstOfItsName(i)) problem = "is hidden by an earlier folder of the same name";
            if (!problem.empty()) {
                blockedBy[i] = int(i);
                blockReason[i] = problem;
            }
        }

        int bad = 0;
        entries = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            const tavio::PackageItem& item = items[i];
            if (item.folder) {
                if (blockedBy[i] != int(i)) continue;
                int n = hiddenCount[i];
                report.Fail(Label(pkgPath, i), "folder " + blockReason[i] + ", so its " + std::to_string(n) +
                                                   (n == 1 ? " entry cannot" : " entries cannot") + " be reached");
                bad += n;
                continue;
            }
            ++entries;
            if (blockedBy[i] >= 0) continue;
            std::string problem = EntryProblem(i);
            if (problem.empty()) continue;
            ++bad;
            report.Fail(Label(pkgPath, i), problem);
        }
        return bad;
    }

private:
    // Whether items[i] is the first item of its kind and name (ASCII case ignored) in its
    // folder, the one a lookup by that name finds.
    bool FirstOfItsName(size_t i)
    {
        const tavio::PackageItem& item = items[i];
        std::string key = std::to_string(item.parent) + (item.folder ? "/" : "|");
        for (char c : item.name) key += c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        return seen.insert(std::move(key)).second;
    }

    std::string EntryProblem(size_t i)
    {
        const TAVPKFileEntry& e = items[i].entry;
        if (std::string problem = NameProblem(items[i].name); !problem.empty()) return problem;
        if (!FirstOfItsName(i)) return "is hidden by an earlier entry of the same name";
        if (!dir.EntryInside(e)) return "its offset or size lies outside the package";
        // Stored and memory-served entries are served from the package's bytes as they
        // stand, which lie inside the package.
        if (e.type == TAVPKFileEntry::TYPE_STORED || e.type == TAVPKFileEntry::TYPE_MEMORY) return "";
        if (!packed.Measure(e)) return "its compressed blocks are damaged";
        int64_t decoded = packed.DecodedSize(e);
        if (decoded < 0) return "cannot be decoded";
        if (decoded != e.size)
            return "decodes to " + std::to_string(decoded) + " bytes, not the " + std::to_string(e.size) +
                   " its entry gives";
        return "";
    }

    std::string Label(const std::string& pkgPath, size_t i) const
    {
        return pkgPath + "@" + tavtool::Printable(tavio::PackageItemPath(items, i));
    }

    const std::vector<tavio::PackageItem>& items;
    tavio::PackageDirectory dir;
    PackedEntries packed;
    std::unordered_set<std::string> seen;
};

int Run(const tavtool::Args& args, const tavtool::Reporter& report)
{
    const std::string& pkgPath = args.positional[0];
    std::string why;
    TAVStreamHandle pkg = OpenForReading(pkgPath, why);
    if (!pkg) return report.Fail(pkgPath, why);
    std::vector<tavio::PackageItem> items;
    if (!tavio::ListPackage(pkg.get(), items, &why)) return report.Fail(pkgPath, why);

    int entries = 0;
    int bad = Verifier(pkg.get(), items).Run(pkgPath, report, entries);
    if (bad > 0) {
        std::fprintf(stderr, "%s: %d of %d entries failed\n", pkgPath.c_str(), bad, entries);
        return tavtool::EXIT_FAILED;
    }
    std::printf("%s: %d entries OK\n", pkgPath.c_str(), entries);
    return tavtool::EXIT_OK;
}

}  // namespace

tavtool::Verb VerifyVerb()
{
    return {"verify", "PKG", "check that every entry of a package can be found by its name and read whole",
            "Compressed entries are decoded. Folders nested more than 64 levels deep are refused.", {}, 1, 1,
            Run};
}

}  // namespace tavpak
