/*
 * Implements the host fixture. A file-scope pointer to the running test's Script lets the
 * recording hooks, handed out by HostTestHooks, append each reported call and answer Update and
 * GETNEXT queries from that test's script. SetUp must run before any hook fires, since every hook
 * dereferences the pointer. TearDown undoes SetUp in reverse: the host goes first, then the
 * display, the device root and the virtual clock.
 */
#include "HostFixture.h"

#include "RecordingHooks.h"
#include "platform/Clock.h"
#include "platform/Files.h"

namespace {

Script* g_script = nullptr;

RecordingHooks g_hooks = {
    [](const char* line) { g_script->calls.push_back(line); },
    [](const char* module, int n) {
        auto& results = g_script->updateResults[module];
        // An Update index past the scripted results, or a module with no results, answers 0.
        return n < int(results.size()) ? results[size_t(n)] : 0;
    },
    [](const char* module) { return g_script->next[module].c_str(); },
    [](const char* module, TAVApp* app, TAVSystem* system) {
        if (g_script->afterInit) g_script->afterInit(module, app, system);
    },
};

}  // namespace

extern "C" __attribute__((visibility("default"))) RecordingHooks* HostTestHooks()
{
    return &g_hooks;
}

void HostTest::SetUp()
{
    g_script = &script;
    tavplat::UseVirtualClock(true);
    tavplat::SetDeviceRoot(dir.Path());
    display = tavplat::OpenDisplay(tavplat::DisplayBackend::Headless);
    ASSERT_NE(display, nullptr);
    // Every test starts with a launcher descriptor naming the recording module, so the host always
    // has a game to load.
    Descriptor("Vell/Bin/Vorela.ini", "launcher", RECORDING_MODULE);
}

void HostTest::TearDown()
{
    // The host is destroyed while the display it was built on is still open.
    host.reset();
    tavplat::CloseDisplay();
    tavplat::SetDeviceRoot("");
    tavplat::UseVirtualClock(false);
    g_script = nullptr;
}

void HostTest::MakeHost()
{
    host = std::make_unique<Host>(display);
    host->SetCopyObserver([this](int x, int y, int w, int h, int cx, int cy) {
        script.calls.push_back("Copy(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
                               std::to_string(h) + "," + std::to_string(cx) + "," + std::to_string(cy) + ")");
    });
}

void HostTest::Start()
{
    MakeHost();
    host->Start();
}
