// Loading an application module's shared library and finding its factory.
#pragma once

#include <memory>
#include <string>

#include "TAVApp.h"
#include "platform/SharedLibrary.h"

class ModuleLibrary {
public:
    ModuleLibrary() = default;
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;
    ~ModuleLibrary() { Unload(); }

    // Loads the library a descriptor names (a device path; a missing "x.dll" is tried as
    // "x.so") and looks up "_CreateTAVApp", then "CreateTAVApp". A missing, damaged or
    // refused library fails alike: nothing stays loaded and `error` says why.
    bool Load(const TAVString& devicePath, std::string& error);
    void Unload();

    bool IsLoaded() const { return library_ != nullptr; }
    TAVCreateAppFunc Factory() const { return factory_; }

private:
    std::unique_ptr<tavplat::SharedLibrary> library_;
    TAVCreateAppFunc factory_ = nullptr;
};
