// TGSWinCE: the program the user starts. It opens the display (a window, or headless),
// runs the launcher and the games it starts, and optionally replays an input script,
// saves screenshots and records the sound.
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "Host.h"
#include "HostOptions.h"
#include "InputScript.h"
#include "SingleInstance.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Executable.h"
#include "platform/Files.h"
#include "platform/SdlBackends.h"
#include "platform/Utf.h"
#include "platform/WaveOut.h"

namespace {

// The demo device the build produces lives next to the program's folder.
std::string DefaultDeviceRoot()
{
    std::string exe = tavplat::ExecutablePath();
    if (exe.empty()) return "device";
    return (std::filesystem::path(exe).parent_path().parent_path() / "device").string();
}

// Turns a script event into the window event the backend would have produced.
void PostScriptEvent(tavplat::Display* display, const Host& host, const ScriptEvent& e)
{
    using Type = tavplat::DisplayEvent::Type;
    tavplat::DisplayEvent ev;
    switch (e.kind) {
    case ScriptEvent::Kind::Close:
        ev.type = Type::Close;
        display->PostEvent(ev);
        break;
    case ScriptEvent::Kind::Char:
        ev.type = Type::Char;
        for (char16_t unit : e.text) {
            ev.code = unit;
            display->PostEvent(ev);
        }
        break;
    case ScriptEvent::Kind::Key:
        ev.type = e.down ? Type::KeyDown : Type::KeyUp;
        ev.code = host.Keys().VirtualKey(e.button);
        display->PostEvent(ev);
        break;
    case ScriptEvent::Kind::Pen:
        ev.type = e.pen == ScriptEvent::PenAction::Down   ? Type::PenDown
                  : e.pen == ScriptEvent::PenAction::Move ? Type::PenMove
                                                          : Type::PenUp;
        ev.x = e.x;
        ev.y = e.y;
        display->PostEvent(ev);
        break;
    }
}

bool SaveShots(tavplat::Display* display, const std::vector<Screenshot>& shots, long turn)
{
    bool ok = true;
    for (const Screenshot& shot : shots) {
        if (shot.frame != turn) continue;
        if (display->SaveScreenPng(shot.file)) {
            std::printf("screenshot of frame %ld: %s\n", turn, shot.file.c_str());
        } else {
            std::fprintf(stderr, "TGSWinCE: cannot write screenshot %s\n", shot.file.c_str());
            ok = false;
        }
    }
    std::fflush(stdout);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    HostOptions options;
    std::string error;
    const tavtool::Reporter report(HOST_PROGRAM);
    if (!ParseHostOptions(argc, argv, options, error)) return report.Usage("", error);
    if (options.help || options.version) {
        std::fputs((options.help ? HostUsage() : tavtool::VersionText(HOST_PROGRAM)).c_str(), stdout);
        return 0;
    }

    std::vector<ScriptEvent> script;
    if (!options.script.empty() && !LoadInputScript(options.script, script, error)) {
        std::fprintf(stderr, "TGSWinCE: %s\n", error.c_str());
        return 1;
    }

    std::string root = options.root.empty() ? DefaultDeviceRoot() : options.root;
    std::error_code ec;
    const std::filesystem::file_status rootStatus = std::filesystem::status(root, ec);
    if (!std::filesystem::is_directory(rootStatus)) {
        return report.Fail(root, !std::filesystem::exists(rootStatus) ? "the device folder does not exist"
                                                                       : "the device root is a file, not a folder");
    }
    tavplat::SetDeviceRoot(std::filesystem::absolute(root).string());

    SingleInstance instance(root);
    switch (instance.GetState()) {
    case SingleInstance::State::First:
        break;
    case SingleInstance::State::AlreadyRunning:
        std::fprintf(stderr, "TGSWinCE: already running on %s\n", root.c_str());
        return 0;
    case SingleInstance::State::Failed:
        std::fprintf(stderr, "TGSWinCE: cannot take the single-instance lock for %s: %s\n",
                     root.c_str(), instance.Error().c_str());
        return 1;
    }

    tavplat::InstallSdlBackends();
    tavplat::DisplayOptions displayOptions;
    displayOptions.scale = options.scale;
    tavplat::Display* display = nullptr;
    if (options.headless) {
        tavplat::UseVirtualClock(true);
        display = tavplat::OpenDisplay(tavplat::DisplayBackend::Headless, displayOptions);
        tavplat::SelectWaveOutBackend(tavplat::WaveOutBackend::Headless, options.wav);
    } else {
        display = tavplat::OpenDisplay(tavplat::DisplayBackend::Sdl, displayOptions);
        if (!display) {
            std::fprintf(stderr, "TGSWinCE: no window can be opened here; run with --headless\n");
            return 1;
        }
        tavplat::SelectWaveOutBackend(tavplat::WaveOutBackend::Sdl, options.wav);
    }
    if (!display) {
        std::fprintf(stderr, "TGSWinCE: cannot open the display\n");
        return 1;
    }

    bool shotsOk = true;
    int exitCode = 0;
    {
        Host host(display);
        host.Start(TAVString(tavplat::FromUtf8(options.start).c_str()));
        shotsOk &= SaveShots(display, options.shots, 0);

        long turn = 0;
        size_t nextEvent = 0;
        while (!host.Finished()) {
            // Script events of the coming turn join the queue before it is drained.
            while (nextEvent < script.size() && script[nextEvent].frame <= turn + 1)
                PostScriptEvent(display, host, script[nextEvent++]);
            tavplat::DisplayEvent event;
            if (display->PollEvent(&event)) {
                host.HandleEvent(event);
                continue;
            }
            if (options.frames >= 0 && turn >= options.frames) break;
            host.IdleTurn();
            ++turn;
            shotsOk &= SaveShots(display, options.shots, turn);
        }
        host.Teardown();
    }
    tavplat::SelectWaveOutBackend(tavplat::WaveOutBackend::Headless);  // finishes a capture
    tavplat::CloseDisplay();
    if (!shotsOk) exitCode = 1;
    return exitCode;
}
