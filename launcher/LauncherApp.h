// The application object the host sees. It owns the one page (the game menu), forwards
// painting, updates and messages to it, and turns the page's close notices into the
// requests the host acts on: switch to the chosen game, or close the launcher.
#pragma once

#include "LauncherShared.h"
#include "TAVApp.h"

namespace vorela {

class LauncherApp : public TAVApp {
public:
    LauncherApp() = default;

    void Free() override;
    void Releasei() override;
    void GetAppInfo(TAVAPPINFO* info) override;
    int Init(TAVSystem* system, int param) override;
    void Paint() override;
    void PrePaint(int a, int b) override;
    int Update(int n) override;
    int HandleMsg(uint32_t msg, uint32_t param) override;

    int32_t pageIndex = -1;
    TAVApp* page = nullptr;  // holds the page's only reference
    int32_t exitRequested = 0;
    LauncherShared shared;
    TAVSystem* system = nullptr;
    int32_t launchRequested = 0;

private:
    void CreatePage();
};

}  // namespace vorela
