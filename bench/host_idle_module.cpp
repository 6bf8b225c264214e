// The module the host benchmark runs to measure the host's own share of a frame: its
// application draws nothing and asks for the whole canvas to be copied every frame.
#include "TAVApp.h"
#include "TAVSystem.h"

namespace {

class IdleApp : public TAVApp {
public:
    void Free() override {}
    void Releasei() override { delete this; }
    void GetAppInfo(TAVAPPINFO*) override {}
    int Init(TAVSystem* system, int p) override
    {
        param = p;
        canvas = system->GetCanvas();
        updateRect = {0, 0, 207, 279};
        return 0;
    }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) TAVApp* CreateTAVApp()
{
    return new IdleApp();
}
