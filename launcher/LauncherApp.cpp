/*
 * Forwards the host's calls to one MenuPage, made in Init and held until Free. HandleMsg records
 * the page's close notices as flags, and the next Update turns them into the host's close or
 * switch request. TAVAPP_GETNEXT hands out the descriptor the page put in the shared record.
 */
#include "LauncherApp.h"

#include "MenuPage.h"
#include "TAVMsgCodes.h"
#include "TAVSystem.h"

namespace vorela {

void LauncherApp::Free()
{
    if (page) page->Release();
    page = nullptr;
    pageIndex = -1;
}

void LauncherApp::Releasei()
{
    delete this;
}

void LauncherApp::GetAppInfo(TAVAPPINFO* info)
{
    info->name = TAVString(u"????");
    info->description = TAVString(u"????");
    info->values[0] = 0x500;
    info->values[3] = 176;
    info->values[4] = 208;
}

int LauncherApp::Init(TAVSystem* sys, int initParam)
{
    param = initParam;
    system = sys;
    canvas = sys->GetCanvas();
    updateRect = TAVRect{0, 0, 207, 279};
    shared.system = sys;
    shared.dataPath = sys->GetDataPath();
    // Query (0, 1) answers with the system package's prefix.
    if (auto* path = static_cast<TAVString*>(sys->Query(TAVSYSQUERYID{0, 1}))) shared.systemPath = *path;
    CreatePage();
    return 0;
}

void LauncherApp::CreatePage()
{
    // Free releases any earlier page first, so CreatePage can run again without keeping two pages.
    Free();
    pageIndex = 0;
    // Message parameters are 32-bit, so the page is given its application directly
    // rather than through Init's parameter.
    page = new MenuPage(&shared, this);
    page->Init(system, 0);
}

void LauncherApp::Paint()
{
    if (page) page->Paint();
}

void LauncherApp::PrePaint(int a, int b)
{
    if (page) page->PrePaint(a, b);
}

int LauncherApp::Update(int n)
{
    if (!page) return 0;
    // Exit is tested before launch, so with both flags set the launcher closes rather than
    // switching.
    if (exitRequested) return int(TAVAPP_CLOSE);
    if (launchRequested) return int(TAVAPP_SWITCH);
    int result = page->Update(n);
    updateRect = page->updateRect;
    extraRects = page->extraRects;
    // A close from the page passes up only while pageIndex is 0; every other page result becomes
    // 0.
    return result == int(TAVAPP_CLOSE) && pageIndex == 0 ? int(TAVAPP_CLOSE) : 0;
}

int LauncherApp::HandleMsg(uint32_t msg, uint32_t msgParam)
{
    switch (msg) {
    case TAVAPP_CLOSE:
        // 4 and 1 are MenuPage's EXIT_CLOSE and EXIT_START_GAME; the request is only recorded here
        // and acted on by the next Update.
        if (msgParam == 4) exitRequested = 1;
        if (msgParam == 1) launchRequested = 1;
        return 0;
    case TAVAPP_GETNEXT:
        if (auto* out = TAVParamPtr<TAVString>(msgParam)) *out = shared.chosenIni;
        return 0;
    default:
        return page ? page->HandleMsg(msg, msgParam) : 0;
    }
}

}  // namespace vorela
