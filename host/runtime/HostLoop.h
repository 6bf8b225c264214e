// The host program's run: the message loop around the host, with what drives it from
// outside the game: the input script, gamepads, the host keys (screenshots, the GIF
// recording, fullscreen, the sound level, the frame-time overlay), and the pause while
// the window is in the background.
#pragma once

#include <string>
#include <vector>

#include "FrameTimer.h"
#include "GifRecorder.h"
#include "Host.h"
#include "HostKeys.h"
#include "HostOverlay.h"
#include "HostOptions.h"
#include "InputScript.h"
#include "PadInput.h"

class HostLoop {
public:
    struct Plan {
        TAVString firstModule;  // empty: the launcher
        long frames = -1;       // idle turns to run; -1 until the host finishes
        std::vector<ScriptEvent> script;
        std::vector<Screenshot> shots;
        bool frameTime = false;         // the frame-time overlay from the start
        bool pauseOnFocusLoss = true;   // no turns while another window has the keyboard
    };

    // `pads` may be null: no gamepads.
    HostLoop(tavplat::Display* display, Host& host, tavplat::Gamepads* pads = nullptr)
        : display_(display), host_(host), pads_(pads)
    {
    }

    void SetPadBindings(const PadBindings& bindings) { pads_.SetBindings(bindings); }

    // Starts recording into `path` from the first frame the game presents. False (and
    // reported) when the file cannot be made.
    bool StartRecording(const std::string& path);

    // Starts the first module and runs until the host finishes or the planned turns are
    // done, then ends a recording and tears the module down. Returns the exit code: 0,
    // or 1 when a screenshot or the recording could not be written, or the script's pad
    // events found no gamepads.
    int Run(const Plan& plan);

private:
    // Delivers one window event: host keys act here, the rest goes to the host.
    void Dispatch(const tavplat::DisplayEvent& event);
    void Act(HostAction action);
    void PostScriptEvent(const ScriptEvent& e);
    void SaveShots(const std::vector<Screenshot>& shots, long turn);
    void SaveScreenshotNow();
    bool StopRecording();
    void ChangeVolume(int step);
    void FocusChanged(bool focused);
    // Shows the overlay as it is now, and says once that the sound runs silent.
    void Refresh();

    tavplat::Display* display_;
    Host& host_;
    HostKeys keys_;
    PadInput pads_;
    GifRecorder recorder_;
    HostOverlay overlay_;
    FrameTimer frameTimer_;
    bool showFrameTime_ = false;
    bool pauseOnFocusLoss_ = true;
    bool paused_ = false;
    bool silenceReported_ = false;
    bool ok_ = true;
};

// A name in the working folder made of the program's name and the local time, with
// "-2", "-3", ... added when that file exists already: "TGSWinCE-20240131-235959.png".
std::string TimeStampedName(const std::string& extension);
