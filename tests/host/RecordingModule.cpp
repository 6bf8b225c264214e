// A module that records every call the host makes, for the host's tests. Its name is
// the package its descriptor names (the data path without the "@").
#include <dlfcn.h>
#include <string>

#include "RecordingHooks.h"
#include "TAVApp.h"
#include "TAVSystem.h"
#include "platform/Utf.h"

namespace {

// Finds HostTestHooks in the running program once and caches the lookup in a static. If the
// program does not export it, every call gets null: then nothing is recorded, no callback runs,
// and Update returns 0.
RecordingHooks* Hooks()
{
    using Getter = RecordingHooks* (*)();
    static auto getter = reinterpret_cast<Getter>(dlsym(RTLD_DEFAULT, "HostTestHooks"));
    return getter ? getter() : nullptr;
}

class RecordingApp : public TAVApp {
public:
    // Runs before Init has set name_, so this line is recorded as ":Create".
    RecordingApp() { Record("Create"); }

    void Free() override { Record("Free"); }
    void Releasei() override
    {
        Record("Releasei");
        // Nothing may touch the object after this line.
        delete this;
    }
    void GetAppInfo(TAVAPPINFO*) override { Record("GetAppInfo"); }
    int Init(TAVSystem* system, int p) override
    {
        std::string path = tavplat::ToUtf8(system->GetDataPath().c_str());
        // Drops the last character: "launcher@" becomes "launcher". An empty path stays empty
        // rather than being cut.
        name_ = path.empty() ? path : path.substr(0, path.size() - 1);
        Record("Init(" + std::to_string(p) + ")");
        param = p;
        if (Hooks()) Hooks()->afterInit(name_.c_str(), this, system);
        return 0;
    }
    void Paint() override { Record("Paint"); }
    void PrePaint(int a, int b) override { Record("PrePaint(" + std::to_string(a) + "," + std::to_string(b) + ")"); }
    int Update(int v) override
    {
        Record("Update(" + std::to_string(v) + ")");
        // updates_ counts the Update calls, so the first result requested (n = 0) is the one for
        // the Update that follows Init.
        return Hooks() ? Hooks()->updateResult(name_.c_str(), updates_++) : 0;
    }
    int HandleMsg(uint32_t msg, uint32_t p) override
    {
        char text[64];
        std::snprintf(text, sizeof text, "HandleMsg(%08X,%u)", msg, p);
        // GETNEXT and QUIT carry a pointer, not a number, so their line leaves the parameter out.
        // Only GETNEXT writes the next descriptor path through it.
        if (msg == TAVAPP_GETNEXT || msg == TAVAPP_QUIT) {
            std::snprintf(text, sizeof text, "HandleMsg(%08X)", msg);
            TAVString* out = TAVParamPtr<TAVString>(p);
            if (msg == TAVAPP_GETNEXT && Hooks() && out)
                *out = tavplat::FromUtf8(Hooks()->nextModule(name_.c_str())).c_str();
        }
        Record(text);
        return 0;
    }

private:
    void Record(const std::string& what)
    {
        if (Hooks()) Hooks()->record((name_ + ":" + what).c_str());
    }
    std::string name_;
    int updates_ = 0;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) TAVApp* CreateTAVApp()
{
    return new RecordingApp();
}
