// tavpak create OUT.TAV DIR: a package of a folder tree.
#include <cstdio>

#include "Verbs.h"
#include "EntryStorage.h"
#include "FolderScan.h"
#include "OutputFile.h"
#include "PackageAccess.h"
#include "PackageWriter.h"
#include "Progress.h"
#include "WholeFile.h"

namespace tavpak {

namespace {

// Compression methods to try, plus pattern rules that force a stored entry type. With no options,
// all four methods are candidates.
struct CreateSettings {
    std::vector<int> methods = {1, 2, 3, 4};
    std::vector<StorageRule> rules;
};

// Adds one file as the rules or the smallest encoding decide.
bool AddFile(PackageWriter& writer, const ScannedFile& file, const std::vector<unsigned char>& content,
             const CreateSettings& settings)
{
    // ExplicitType is negative when no rule matches. A matching rule stores the file as it is,
    // whatever its size.
    int type = ExplicitType(settings.rules, file.packagePath);
    if (type >= 0) return writer.AddStored(file.packagePath, content, type);
    // Otherwise the smallest encoding among the allowed methods is used, with the original size
    // recorded beside it. When none is returned, the file is stored plain.
    if (auto encoding = SmallestEncoding(content, settings.methods))
        return writer.AddEncoded(file.packagePath, encoding->bytes, int(content.size()));
    return writer.AddStored(file.packagePath, content, TAVPKFileEntry::TYPE_STORED);
}

int Run(const tavtool::Args& args, const tavtool::Reporter& report)
{
    const std::string& outPath = args.positional[0];
    const std::string& dirPath = args.positional[1];

    CreateSettings settings;
    if (args.Has("method")) {
        int method = 0;
        if (!tavtool::ParseInt(args.Value("method"), 1, 4, method))
            return report.Usage("create", "--method must be 1, 2, 3 or 4");
        // --method narrows the candidates to that one method.
        settings.methods = {method};
    }
    // Options are walked in command-line order, so the rules reach ExplicitType in the order the
    // user gave them.
    for (const auto& option : args.options) {
        if (option.name == "store") settings.rules.push_back({option.value, TAVPKFileEntry::TYPE_STORED});
        if (option.name == "memory") settings.rules.push_back({option.value, TAVPKFileEntry::TYPE_MEMORY});
    }

    ScannedTree tree;
    std::string where, why;
    // On failure, where holds the path that failed and why holds the reason.
    if (!ScanFolder(dirPath, outPath, tree, where, why)) return report.Fail(where, why);

    // The package is written to a temporary path and only Commit puts it at outPath, so any return
    // before Commit leaves nothing at outPath.
    tavtool::OutputFile output(outPath);
    TAVStreamHandle stream = CreateForWriting(output.TempPath());
    if (!stream) return report.Fail(outPath, "cannot create the file");
    PackageWriter writer(stream.get());
    // Every folder is added before any file.
    for (const std::string& folder : tree.folders)
        if (!writer.AddFolder(folder)) return report.Fail(outPath, writer.Error());
    tavtool::Progress progress(report.Tool(), "packing " + outPath);
    for (size_t i = 0; i < tree.files.size(); ++i) {
        const ScannedFile& file = tree.files[i];
        // Progress counts the files done before this one, out of the total.
        progress.Update(double(i), double(tree.files.size()));
        std::vector<unsigned char> content;
        if (!tavtool::ReadWholeFile(file.hostPath, content, why)) return report.Fail(file.hostPath.string(), why);
        if (!AddFile(writer, file, content, settings)) return report.Fail(file.hostPath.string(), writer.Error());
    }
    progress.Done();
    // Finish completes the package. Only then is the stream flushed, and a flush failure is still
    // an error.
    if (!writer.Finish()) return report.Fail(outPath, writer.Error());
    if (stream->Flush() != 0) return report.Fail(outPath, "write failed");
    // The size is read while the writer's stream is still open.
    int64_t size = writer.Size();
    stream.reset();  // closed before it is moved into place
    if (!output.Commit(why)) return report.Fail(outPath, why);

    std::printf("%s: %zu files, %zu folders, %lld bytes\n", outPath.c_str(), tree.files.size(), tree.folders.size(),
                (long long)size);
    return tavtool::EXIT_OK;
}

}  // namespace

tavtool::Verb CreateVerb()
{
    return {"create", "OUT.TAV DIR", "make a package of the folder tree DIR",
            "Each file is compressed with the method that makes it smallest, or stored as it is\n"
            "when compression does not help. PATTERNs use * and ? and ignore ASCII case; a\n"
            "pattern with \\ or / is matched against the path in the package, any other against\n"
            "the file name. When several patterns match a file, the last one given wins.",
            {{"store", "PATTERN", "store matching files as they are (entry type 0)"},
             {"memory", "PATTERN", "store matching files, served from memory (entry type 1)"},
             {"method", "N", "compress with method N only (" + std::string(METHOD_NAMES) + ")"}},
            2, 2, Run};
}

}  // namespace tavpak
