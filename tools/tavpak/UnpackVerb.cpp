// tavpak unpack SRC DST: a packed single file restored.
#include <filesystem>

#include "OutputFile.h"
#include "PackageAccess.h"
#include "TAVFilePacker.h"
#include "Verbs.h"
#include "platform/Utf.h"

namespace tavpak {

namespace {

TAVString AbsoluteEnginePath(const std::filesystem::path& hostPath)
{
    // An absolute path is taken as a host path as it stands, whatever the device set-up.
    std::error_code ec;
    std::u16string wide = tavplat::FromUtf8(std::filesystem::absolute(hostPath, ec).string());
    return TAVString(wide.c_str());
}

int Run(const tavtool::Args& args, const tavtool::Reporter& report)
{
    const std::string& src = args.positional[0];
    const std::string& dst = args.positional[1];
    std::string why;
    TAVStreamHandle in = OpenForReading(src, why);
    if (!in) return report.Fail(src, why);

    tavtool::OutputFile output(dst);
    if (!CreateForWriting(output.TempPath())) return report.Fail(dst, "cannot create the file");
    TAVString target = AbsoluteEnginePath(output.TempPath());
    // The unpacker opens its output by engine path, where "@" would name a package entry.
    if (target.Find(u"@") >= 0) return report.Fail(dst, "cannot write a path containing '@'");
    if (TAVFilePacker::UnpackFileFromStream(in.get(), target) != 0)
        return report.Fail(src, "not a packed file, or corrupt");
    if (!output.Commit(why)) return report.Fail(dst, why);
    return tavtool::EXIT_OK;
}

}  // namespace

tavtool::Verb UnpackVerb()
{
    return {"unpack", "SRC DST", "restore a packed single file", "", {}, 2, 2, Run};
}

}  // namespace tavpak
