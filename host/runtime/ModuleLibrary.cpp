/*
 * Resolves a descriptor's device path to a host file, trying "x.so" when "x.dll" is missing. It
 * then loads the file as a shared library and keeps the application factory it exports. Load
 * begins by calling Unload, so any failed call leaves nothing loaded.
 */
#include "ModuleLibrary.h"

#include "platform/Files.h"
#include "platform/Utf.h"

namespace {

// The suffix check ignores ASCII case, so "GAME.DLL" and "game.Dll" both match.
bool EndsWithDll(const std::u16string& p)
{
    if (p.size() < 4) return false;
    std::u16string tail = p.substr(p.size() - 4);
    for (char16_t& c : tail)
        if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    return tail == u".dll";
}

}  // namespace

bool ModuleLibrary::Load(const TAVString& devicePath, std::string& error)
{
    Unload();
    std::u16string path(devicePath.c_str());
    if (path.empty()) {
        error = "the module descriptor names no library (Game\\DLL)";
        return false;
    }
    std::string host = tavplat::HostPath(path);
    // The ".so" name is tried only when the path as given is not a regular file and ends in
    // ".dll".
    if (!tavplat::IsRegularFile(host) && EndsWithDll(path)) {
        std::string so = tavplat::HostPath(path.substr(0, path.size() - 4) + u".so");
        if (tavplat::IsRegularFile(so)) host = so;
    }
    if (!tavplat::IsRegularFile(host)) {
        error = "module library " + tavplat::ToUtf8(path) + " not found (looked for " + host + ")";
        return false;
    }
    std::string why;
    library_ = tavplat::SharedLibrary::Load(host, why);
    if (!library_) {
        error = "module library " + tavplat::ToUtf8(path) + " cannot be used: " + why;
        return false;
    }
    // The underscore-prefixed name is tried first, and the plain name only if it is absent.
    void* f = library_->Find("_CreateTAVApp");
    if (!f) f = library_->Find("CreateTAVApp");
    if (!f) {
        error = "module library " + host + " exports neither _CreateTAVApp nor CreateTAVApp";
        // Unloading here keeps IsLoaded false for a library that has no factory.
        Unload();
        return false;
    }
    factory_ = reinterpret_cast<TAVCreateAppFunc>(f);
    return true;
}

void ModuleLibrary::Unload()
{
    factory_ = nullptr;
    library_.reset();
}
