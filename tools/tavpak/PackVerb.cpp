// tavpak pack SRC DST: a file compressed into the packed single-file format.
#include <filesystem>

#include "OutputFile.h"
#include "PackageAccess.h"
#include "TAVFilePacker.h"
#include "Verbs.h"
#include "platform/Utf.h"

namespace tavpak {

namespace {

constexpr int DEFAULT_METHOD = 2;  // deflate level 6: a good balance of size and speed

int Run(const tavtool::Args& args, const tavtool::Reporter& report)
{
    const std::string& src = args.positional[0];
    const std::string& dst = args.positional[1];
    int method = DEFAULT_METHOD;
    if (args.Has("method") && !tavtool::ParseInt(args.Value("method"), 1, 4, method))
        return report.Usage("pack", "--method must be 1, 2, 3 or 4");
    std::string why;
    if (!OpenForReading(src, why)) return report.Fail(src, why);
    // The packer opens its source by engine path, where "@" starts a package entry.
    std::error_code ec;
    if (src.find('@') != std::string::npos && std::filesystem::is_regular_file(src, ec))
        return report.Fail(src, "cannot pack a host file whose name holds '@' (rename it or link to it)");

    tavtool::OutputFile output(dst);
    TAVStreamHandle out = CreateForWriting(output.TempPath());
    if (!out) return report.Fail(dst, "cannot create the file");
    std::u16string srcPath = tavplat::FromUtf8(src);
    if (TAVFilePacker::PackFileToStream(TAVString(srcPath.c_str()), out.get(), method) != 0)
        return report.Fail(src, "cannot be packed");
    if (out->Flush() != 0) return report.Fail(dst, "write failed");
    out.reset();  // closed before it is moved into place
    if (!output.Commit(why)) return report.Fail(dst, why);
    return tavtool::EXIT_OK;
}

}  // namespace

tavtool::Verb PackVerb()
{
    return {"pack", "SRC DST", "compress the file SRC into the packed single-file format", "",
            {{"method", "N", std::string(METHOD_NAMES) + " (default 2)"}}, 2, 2, Run};
}

}  // namespace tavpak
