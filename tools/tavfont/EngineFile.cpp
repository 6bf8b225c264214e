/*
 * Converts UTF-8 host paths to absolute engine paths and moves engine objects through engine
 * streams. SaveObject writes into OutputFile's temporary path and commits only after the save and
 * flush both succeed; LoadObject opens, loads and closes, passing the load result through.
 */
#include "EngineFile.h"

#include "OutputFile.h"
#include "TAVIoObject.h"
#include "TAVStream.h"
#include "platform/Utf.h"

namespace tavfont {

namespace {

TAVString EnginePath(const std::string& hostPath)
{
    // An absolute host path keeps the engine from reading it as a device path.
    std::string absolute = std::filesystem::absolute(hostPath).string();
    return TAVString(tavplat::FromUtf8(absolute).c_str());
}

}  // namespace

bool SaveObject(TAVIoObject* object, const std::string& path, std::string& error)
{
    tavtool::OutputFile out(path);
    TAVStream* s = TAVStream::CreateStream(EnginePath(out.TempPath().string()).c_str(), TAVStream::MODE_WRITE);
    if (!s) {
        error = "cannot create the file";
        return false;
    }
    const int result = object->SaveDataToStream(s);
    // The flush result is taken before Close so a late write error still fails the save.
    const bool flushed = s->Flush() == 0;
    s->Close();
    if (result < 0 || !flushed) {
        error = "cannot write the file";
        return false;
    }
    return out.Commit(error);
}

int LoadObject(TAVIoObject* object, const std::string& path, std::string& error)
{
    TAVStream* s = TAVStream::CreateStream(EnginePath(path).c_str(), TAVStream::MODE_READ);
    if (!s) {
        error = "cannot open";
        return -1;
    }
    const int result = object->LoadDataFromStream(s);
    s->Close();
    return result;
}

}  // namespace tavfont
