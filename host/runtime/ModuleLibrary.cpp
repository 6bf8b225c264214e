#include "ModuleLibrary.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include "platform/Files.h"
#include "platform/Utf.h"

namespace {

bool FileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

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
    if (!FileExists(host) && EndsWithDll(path)) {
        std::string so = tavplat::HostPath(path.substr(0, path.size() - 4) + u".so");
        if (FileExists(so)) host = so;
    }
    if (!FileExists(host)) {
        error = "module library " + tavplat::ToUtf8(path) + " not found (looked for " + host + ")";
        return false;
    }
    // dlopen searches the library path for names without a slash: make it explicit.
    if (host.find('/') == std::string::npos) host = "./" + host;
    handle_ = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error = "cannot load module library " + host + ": " + (why ? why : "unknown error");
        return false;
    }
    void* f = dlsym(handle_, "_CreateTAVApp");
    if (!f) f = dlsym(handle_, "CreateTAVApp");
    if (!f) {
        error = "module library " + host + " exports neither _CreateTAVApp nor CreateTAVApp";
        Unload();
        return false;
    }
    factory_ = reinterpret_cast<TAVCreateAppFunc>(f);
    return true;
}

void ModuleLibrary::Unload()
{
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
    factory_ = nullptr;
}
