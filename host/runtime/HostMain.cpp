// TGSWinCE: the program the user starts. It opens the display (a window, or headless),
// runs the launcher and the games it starts, and optionally replays an input script,
// saves screenshots and records the sound.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "Host.h"
#include "HostLoop.h"
#include "HostOptions.h"
#include "HostSettings.h"
#include "SingleInstance.h"
#include "WindowIcon.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Executable.h"
#include "platform/Files.h"
#include "platform/Gamepad.h"
#include "platform/SdlBackends.h"
#include "platform/Utf.h"
#include "platform/WaveOut.h"

namespace {

// The demo device: in a build it lives next to the program's folder (build/device);
// installed, in the data folder the install put it in (share/tavrovell/device).
std::string DefaultDeviceRoot()
{
    // An empty executable path leaves the relative "device", which is then taken from the working
    // folder.
    std::string exe = tavplat::ExecutablePath();
    if (exe.empty()) return "device";
    const std::filesystem::path bin = std::filesystem::path(exe).parent_path();
    // For a program at /x/bin/prog, the build's device is /x/device.
    const std::filesystem::path built = bin.parent_path() / "device";
#ifdef TAV_INSTALLED_DEVICE
    std::error_code ec;
    const std::filesystem::path installed = (bin / TAV_INSTALLED_DEVICE).lexically_normal();
    // The build's folder wins whenever it exists. The installed folder is used only when the
    // build's folder is missing and the installed one exists. If neither exists, the build path is
    // returned, and main reports it as missing.
    if (!std::filesystem::is_directory(built, ec) && std::filesystem::is_directory(installed, ec))
        return installed.string();
#endif
    return built.string();
}

// Reads the settings file (the one --config names, else the usual one) and lays the
// command line over it. Bad values in the file are named on stderr and skipped. False when
// a file named with --config cannot be read.
bool LoadSettings(const HostOptions& options, HostSettings& settings, std::string& path, SettingsFile& status)
{
    // An empty path, which DefaultSettingsPath gives when there is no home folder, loads as
    // Missing with no message.
    path = options.config.empty() ? DefaultSettingsPath() : options.config;
    std::vector<std::string> problems;
    status = LoadHostSettings(path, settings, problems);
    for (const std::string& problem : problems) std::fprintf(stderr, "%s: %s: %s\n", HOST_PROGRAM, path.c_str(), problem.c_str());
    // Unreadable is reported for any path. Missing is reported only for a file named with
    // --config, since the usual file may well not exist.
    if (status == SettingsFile::Unreadable)
        std::fprintf(stderr, "%s: %s: cannot read the settings\n", HOST_PROGRAM, path.c_str());
    else if (status == SettingsFile::Missing && !options.config.empty())
        std::fprintf(stderr, "%s: %s: no such file\n", HOST_PROGRAM, path.c_str());
    // The command line is laid over the file afterwards, so its options win.
    ApplyCommandLine(options, settings);
    // Bad values in the file never fail the load; only a file named with --config that was not
    // read does.
    return options.config.empty() || status == SettingsFile::Read;
}

void PrintSettings(const HostSettings& settings, const std::string& path, SettingsFile status)
{
    // There are three cases: no path at all, a file that was read, or a path with no readable
    // file. The temporary strings live until the end of the printf call.
    std::printf("; Settings of %s, %s.\n; Options on the command line override them for one run.\n", HOST_PROGRAM,
                path.empty()                       ? "with no settings file (no home folder)"
                : status == SettingsFile::Read     ? ("read from " + path).c_str()
                                                   : ("with no settings file at " + path).c_str());
    std::fputs(FormatHostSettings(settings).c_str(), stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    HostOptions options;
    std::string error;
    const tavtool::Reporter report(HOST_PROGRAM);
    // Usage errors go through the Reporter, which gives the exit status for them.
    if (!ParseHostOptions(argc, argv, options, error)) return report.Usage("", error);
    // Help and version are answered before any settings file or device is touched.
    if (options.help || options.version) {
        std::fputs((options.help ? HostUsage() : tavtool::VersionText(HOST_PROGRAM)).c_str(), stdout);
        return 0;
    }

    HostSettings settings;
    std::string settingsPath;
    SettingsFile settingsStatus;
    // Settings are loaded before --print-config is handled, so printing them needs neither a
    // script nor a device.
    if (!LoadSettings(options, settings, settingsPath, settingsStatus)) return 1;
    if (options.printConfig) {
        PrintSettings(settings, settingsPath, settingsStatus);
        return 0;
    }

    std::vector<ScriptEvent> script;
    // The script is read before the device folder is checked, so a bad script ends the run before
    // anything is opened.
    if (!options.script.empty() && !LoadInputScript(options.script, script, error)) {
        std::fprintf(stderr, "TGSWinCE: %s\n", error.c_str());
        return 1;
    }

    std::string root = options.root.empty() ? DefaultDeviceRoot() : options.root;
    std::error_code ec;
    // The error-code form of status does not throw for a missing path. rootStatus then reports
    // "not found", which the messages below tell apart from a plain file.
    const std::filesystem::file_status rootStatus = std::filesystem::status(root, ec);
    if (!std::filesystem::is_directory(rootStatus)) {
        return report.Fail(root, !std::filesystem::exists(rootStatus) ? "the device folder does not exist"
                                                                       : "the device root is a file, not a folder");
    }
    // The platform gets the absolute root, while the lock and the messages use the root as it was
    // given.
    tavplat::SetDeviceRoot(std::filesystem::absolute(root).string());

    // The lock is keyed by the root folder. A second start on the same root ends with status 0,
    // not as a failure.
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

    // The backends are installed before any display, sound or gamepad is opened.
    tavplat::InstallSdlBackends();
    tavplat::DisplayOptions displayOptions;
    displayOptions.scale = settings.scale;
    displayOptions.fullscreen = settings.fullscreen;
    tavplat::Display* display = nullptr;
    if (options.headless) {
        // Headless runs use the virtual clock and a headless sound backend, which still writes the
        // --wav capture when one was asked for.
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
        tavplat::SetSilentFallback(true);
    }
    // The level and mute state are set for both backends, from the settings with --volume already
    // laid over them.
    tavplat::SetOutputLevel(settings.volume);
    tavplat::SetOutputMuted(settings.muted);
    // Only the headless branch can reach this point with no display, because the window branch has
    // already returned.
    if (!display) {
        std::fprintf(stderr, "TGSWinCE: cannot open the display\n");
        return 1;
    }
    // The display may open at a smaller scale than asked, and the user is told which scale was
    // used.
    if (settings.scale > display->OpenedScale())
        std::fprintf(stderr, "TGSWinCE: scale %d does not fit the screen; using %d\n", settings.scale,
                     display->OpenedScale());
    const std::vector<uint32_t> icon = DrawWindowIcon();
    display->SetIcon(icon, WINDOW_ICON_SIZE, WINDOW_ICON_SIZE);

    // Gamepads in a window; in headless runs only the virtual pad of a script that uses
    // one, so that the controllers of the machine never change a scripted run.
    tavplat::Gamepads* pads = nullptr;
    const bool scriptUsesPad = std::any_of(script.begin(), script.end(),
                                           [](const ScriptEvent& e) { return e.kind == ScriptEvent::Kind::Pad; });
    if (!options.headless || scriptUsesPad) {
        pads = tavplat::OpenGamepads(tavplat::Backend::Sdl);
        // When no gamepads can be opened, pads stays null and the loop runs without them.
        if (pads && options.headless) pads->SetVirtualOnly(true);
    }

    int exitCode = 0;
    {
        // Host and HostLoop live in this block so they are destroyed before the sound, the
        // gamepads and the display are closed below.
        Host host(display);
        host.SetBaseKeys(settings.keys);
        HostLoop loop(display, host, pads);
        loop.SetPadBindings(settings.pad);
        HostLoop::Plan plan;
        plan.frameTime = settings.frameTime;
        plan.pauseOnFocusLoss = settings.pauseOnFocusLoss;
        // The --start text is UTF-8 from the command line and is converted to the engine's string
        // type; an empty text starts the launcher.
        plan.firstModule = TAVString(tavplat::FromUtf8(options.start).c_str());
        plan.frames = options.frames;
        plan.script = std::move(script);
        plan.shots = options.shots;
        // A --gif file that cannot be made ends the run with status 1 before any turn runs.
        if (!options.gif.empty() && !loop.StartRecording(options.gif))
            exitCode = 1;
        else
            exitCode = loop.Run(plan);
    }
    tavplat::SelectWaveOutBackend(tavplat::WaveOutBackend::Headless);  // finishes a capture
    tavplat::CloseGamepads();
    tavplat::CloseDisplay();
    return exitCode;
}
