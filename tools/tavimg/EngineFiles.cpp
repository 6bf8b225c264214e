/*
 * Bridges host paths and engine streams. LoadObject opens a read stream, hands it to the object's
 * own loader and turns a negative result into a reason. WriteThroughStream opens a write stream on
 * an OutputFile's temporary path and commits it only after both the writer and the flush succeed.
 * SaveObject and the palette writers build on it, while LoadPaletteFile chooses between PNG and
 * PAL input by the extension.
 */
#include "EngineFiles.h"

#include <functional>

#include "OutputFile.h"
#include "Picture.h"
#include "TAVPalette.h"
#include "TAVStream.h"
#include "WholeFile.h"
#include "platform/Utf.h"

namespace tavimg {

TAVString EnginePath(const std::filesystem::path& path)
{
    return TAVString(tavplat::FromUtf8(path.string()).c_str());
}

bool LoadObject(const std::filesystem::path& path, TAVIoObject* object, std::string& error)
{
    // Checked before opening so that a missing or unreadable file is reported with the checker's
    // reason, not the bare "cannot open".
    if (!tavtool::CheckReadableFile(path, error)) return false;
    TAVStream* s = TAVStream::CreateStream(EnginePath(path).c_str(), TAVStream::MODE_READ);
    if (!s) {
        error = "cannot open";
        return false;
    }
    const int result = object->LoadDataFromStream(s);
    // The stream is closed before the result is examined, so it is closed on failure too.
    s->Close();
    if (result < 0) {
        error = "damaged or truncated data, or not this kind of file";
        return false;
    }
    return true;
}

bool WriteThroughStream(const std::filesystem::path& path, const std::function<int(TAVStream*)>& write,
                        std::string& error)
{
    tavtool::OutputFile out(path);
    TAVStream* s = TAVStream::CreateStream(EnginePath(out.TempPath()).c_str(), TAVStream::MODE_WRITE);
    if (!s) {
        error = "cannot create";
        return false;
    }
    const int result = write(s);
    // The flush result is taken before Close. A writer that reported success still fails here when
    // its buffered data could not be written.
    const bool flushed = s->Flush() == 0;
    s->Close();
    if (result < 0 || !flushed) {
        error = "cannot write";
        return false;
    }
    // Commit is reached only after a successful write and flush. Every earlier return leaves the
    // output at its temporary path.
    return out.Commit(error);
}

bool SaveObject(const std::filesystem::path& path, TAVIoObject* object, std::string& error)
{
    // Save methods return 0 or 1 on success depending on the class, and -1 on failure.
    return WriteThroughStream(path, [object](TAVStream* s) { return object->SaveDataToStream(s) < 0 ? -1 : 0; },
                              error);
}

TAVRef<TAVPalette> LoadPaletteFile(const std::filesystem::path& path, std::string& error)
{
    TAVRef<TAVPalette> pal(TAVPalette::Create());
    // Only these two spellings select the PNG path. A name such as "x.Png" is read as a PAL file.
    if (path.extension() == ".png" || path.extension() == ".PNG") {
        Picture picture;
        if (!tavplat::ReadPngFile(path.string(), picture, error)) return nullptr;
        if (!picture.Indexed()) {
            error = "not an indexed PNG: it has no palette to take";
            return nullptr;
        }
        // The palette gets exactly as many entries as the PNG's palette, with no padding to 256.
        pal->Realloc(int(picture.palette.size()));
        for (size_t i = 0; i < picture.palette.size(); ++i) pal->colors[i] = picture.palette[i];
        return pal;
    }
    if (!tavtool::CheckReadableFile(path, error)) return nullptr;
    if (pal->ImportPAL(EnginePath(path)) != 0) {
        error = "cannot read a PAL palette (1024 bytes) from it";
        return nullptr;
    }
    return pal;
}

}  // namespace tavimg
