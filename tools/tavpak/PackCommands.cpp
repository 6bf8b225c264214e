// tavpak pack / unpack: packed single files.
#include <filesystem>

#include "Commands.h"
#include "OutputFile.h"
#include "PackageAccess.h"
#include "TAVFilePacker.h"
#include "platform/Utf.h"

namespace tavpak {

namespace {

constexpr int DEFAULT_METHOD = 2;  // deflate level 6: a good balance of size and speed

TAVString AbsoluteEnginePath(const std::filesystem::path& hostPath)
{
    // An absolute path is taken as a host path as it stands, whatever the device set-up.
    std::error_code ec;
    std::u16string wide = tavplat::FromUtf8(std::filesystem::absolute(hostPath, ec).string());
    return TAVString(wide.c_str());
}

}  // namespace

int RunPack(const tavtool::Args& args, const tavtool::Reporter& report)
{
    const std::string& src = args.positional[0];
    const std::string& dst = args.positional[1];
    int method = DEFAULT_METHOD;
    if (args.Has("method") && !tavtool::ParseInt(args.Value("method"), 1, 4, method))
        return report.Usage("pack", "--method must be 1, 2, 3 or 4");
    std::string why;
    if (!OpenForReading(src, why)) return report.Fail(src, why);

    tavtool::OutputFile output(dst);
    StreamPtr out = CreateForWriting(output.TempPath());
    if (!out) return report.Fail(dst, "cannot create the file");
    std::u16string srcPath = tavplat::FromUtf8(src);
    if (TAVFilePacker::PackFileToStream(TAVString(srcPath.c_str()), out.get(), method) != 0)
        return report.Fail(src, "cannot be packed");
    if (out->Flush() != 0) return report.Fail(dst, "write failed");
    out.reset();  // closed before it is moved into place
    if (!output.Commit(why)) return report.Fail(dst, why);
    return tavtool::EXIT_OK;
}

int RunUnpack(const tavtool::Args& args, const tavtool::Reporter& report)
{
    const std::string& src = args.positional[0];
    const std::string& dst = args.positional[1];
    std::string why;
    StreamPtr in = OpenForReading(src, why);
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

}  // namespace tavpak
