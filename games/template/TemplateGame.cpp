// The smallest complete game module: a line sweeping across the canvas. Button B closes
// the game; the host then returns to the launcher.
#include "TAVApp.h"
#include "TAVCanvas.h"
#include "TAVSystem.h"

namespace {

class TemplateGame : public TAVApp {
public:
    void Free() override {}
    void Releasei() override { delete this; }
    void GetAppInfo(TAVAPPINFO*) override {}

    int Init(TAVSystem* system, int p) override
    {
        param = p;
        canvas = system->GetCanvas();
        return 0;
    }

    int Update(int) override
    {
        sweep_ = (sweep_ + 4) % 208;
        return closing_ ? int(TAVAPP_CLOSE) : 0;
    }

    void Paint() override
    {
        // Palette indices directly, so the game needs no palette file.
        canvas->SetFillColorDrt(1);
        canvas->Clear();
        canvas->SetPenColorDrt(255);
        canvas->Line(sweep_, 0, 207 - sweep_, 279);
    }

    int HandleMsg(uint32_t msg, uint32_t p) override
    {
        if (msg == TAVMSG_KEYDOWN && p == TAVKEY_B) closing_ = true;
        return 0;
    }

private:
    int sweep_ = 0;
    bool closing_ = false;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) TAVApp* CreateTAVApp()
{
    return new TemplateGame();
}
