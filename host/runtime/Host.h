// The host: loads one application module at a time, drives its frame loop and turns
// window input into application messages.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "KeyMap.h"
#include "ModuleDescriptor.h"
#include "ModuleLibrary.h"
#include "TAVApp.h"
#include "platform/Display.h"

class TAVAudioDeviceWin32;
class TAVGXScrDevice;
class TAVScrAreaDevice;
class TAVStdCanvas;
class TAVSystem;

class Host {
public:
    static constexpr int CANVAS_WIDTH = 208;
    static constexpr int CANVAS_HEIGHT = 280;

    // Path of the launcher's descriptor on the device.
    static const wchar LAUNCHER_INI[];

    explicit Host(tavplat::Display* display);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Starts the launcher, or the module of `firstModule` (a descriptor's device path) in
    // its place: closing that module then ends the host, as closing the launcher does.
    void Start(const TAVString& firstModule = TAVString());

    // Dispatches one window event: keys, characters and stylus go to the application,
    // close ends the host.
    void HandleEvent(const tavplat::DisplayEvent& event);

    // A device button pressed or released by something other than a keyboard key (a
    // gamepad): the application gets the button's message, as for its key.
    void HandleButton(Button button, bool down);

    // One idle turn of the message loop: refill audio, Update, and present unless the
    // application declined. With no application it presents nothing and sleeps.
    void IdleTurn();

    // True once the window is closed or the launcher has closed.
    bool Finished() const { return finished_; }
    // Tears the loaded module down (also done by the destructor).
    void Teardown();

    bool HasApplication() const { return app_ != nullptr; }
    bool LauncherRunning() const { return launcherRunning_; }
    const ModuleSettings& Settings() const { return settings_; }
    TAVStdCanvas* Canvas() const { return canvas_; }
    TAVAudioDeviceWin32* AudioDevice() const { return audio_; }
    TAVApp* Application() const { return app_; }
    const KeyMap& Keys() const { return keys_; }
    // The keys every module starts from (the user's settings); a module's descriptor may
    // remap them for that module.
    void SetBaseKeys(const KeyMap& keys) { baseKeys_ = keys; }

    // Sees every canvas region copied to the screen: screen x, y, width, height and
    // canvas x, y, as passed to CopyToScr (tests and diagnostics).
    using CopyObserver = std::function<void(int, int, int, int, int, int)>;
    void SetCopyObserver(CopyObserver observer) { copyObserver_ = std::move(observer); }

private:
    void StartModule(const TAVString& iniPath);
    void CreateDevices();
    void HandleRequest(int request);
    void Present();
    void CopyRegion(int left, int top, int right, int bottom);
    void HandleKey(uint32_t virtualKey, bool down);
    void HandlePen(const tavplat::DisplayEvent& event);
    void ShowSplash();

    tavplat::Display* display_;
    KeyMap keys_;
    KeyMap baseKeys_;
    ModuleSettings settings_;
    ModuleLibrary library_;
    bool launcherRunning_ = true;
    bool finished_ = false;
    bool penDown_ = false;

    TAVGXScrDevice* screen_ = nullptr;
    TAVScrAreaDevice* landscapeArea_ = nullptr;
    TAVStdCanvas* canvas_ = nullptr;
    TAVAudioDeviceWin32* audio_ = nullptr;
    TAVSystem* system_ = nullptr;
    TAVApp* app_ = nullptr;
    CopyObserver copyObserver_;
};
