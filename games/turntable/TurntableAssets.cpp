/*
 * Loads the palette and font from one package prefix and the background, texture set and light
 * table from another. Each object that loads is kept, and each that fails is reset to null, so the
 * getters return null for anything missing. Load clears everything first, so calling it again
 * replaces the earlier set. Every file is tried even after a failure, and the result is true only
 * if all succeeded.
 */
#include "TurntableAssets.h"

#include "TAVDebug.h"
#include "TAVFxTexture.h"
#include "TAVStreamHandle.h"

namespace turntable {

const wchar TurntableAssets::PALETTE[] = u"STD.PAL";
const wchar TurntableAssets::TEXT_FONT[] = u"MGray.TFT";
const wchar TurntableAssets::BACKGROUND[] = u"Back.IMG";
const wchar TurntableAssets::TEXTURES[] = u"Textures.TEX";
const wchar TurntableAssets::LIGHT_TABLE[] = u"Light.TAB";

namespace {

// A negative result is a failure. It is printed with its path, and the success flag is returned so
// callers can combine it.
bool Report(int result, const TAVString& path)
{
    if (result < 0) TAVDebug::DPF(u"Turntable: cannot load %s", path.c_str());
    return result >= 0;
}

// Loads a serialised object from `path` into a new object of type T; damaged data counts
// as a failure as much as a missing file.
template <typename T>
bool LoadObject(TAVRef<T>& ref, const TAVString& path)
{
    ref.reset(T::Create());
    int result = -1;
    // When the stream cannot be opened, result stays -1. A missing file then takes the same path
    // as damaged data, and the fresh object is dropped.
    if (TAVStreamHandle s = TAVOpenStream(path, TAVStream::MODE_READ)) result = ref->LoadDataFromStream(s.get());
    if (Report(result, path)) return true;
    ref.reset();
    return false;
}

} // namespace

bool TurntableAssets::Load(const TAVString& systemPath, const TAVString& dataPath)
{
    Clear();
    bool ok = true;
    palette_.reset(TAVPalette::Create());
    // The palette is imported by ImportPAL rather than LoadObject, so its report and reset are
    // written out here.
    if (!Report(palette_->ImportPAL(systemPath + PALETTE), systemPath + PALETTE)) {
        palette_.reset();
        ok = false;
    }
    // Uses &= rather than &&, so the later loads still run after an earlier one fails.
    ok &= LoadObject(font_, systemPath + TEXT_FONT);
    ok &= LoadObject(background_, dataPath + BACKGROUND);
    ok &= LoadObject(textures_, dataPath + TEXTURES);
    ok &= LoadObject(light_, dataPath + LIGHT_TABLE);
    // A texture set without the cube texture stays loaded but still makes Load fail. A missing set
    // has already been reported, so it is not checked again.
    if (textures_ && !CubeTexture()) {
        TAVDebug::DPF(u"Turntable: the texture set has no cube texture");
        ok = false;
    }
    return ok;
}

void TurntableAssets::Clear()
{
    palette_.reset();
    font_.reset();
    background_.reset();
    textures_.reset();
    light_.reset();
}

TAVFxTexture* TurntableAssets::CubeTexture() const
{
    return textures_ ? textures_->GetTexture(CUBE_TEXTURE) : nullptr;
}

} // namespace turntable
