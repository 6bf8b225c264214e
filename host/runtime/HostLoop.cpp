/*
 * Drives the host turn by turn, together with everything around it that does not come from the
 * game. Run first feeds due script events into the display's queue. Each pass then handles one
 * window event, else one gamepad event, else one idle turn of the host. Dispatch sends a window
 * event either to a HostKeys action (Act) or to the host. The recorder and the frame timer see
 * only turns on which the display presented a new frame. SaveShots and Refresh run after every
 * counted turn, and paused_, ok_ and the overlay state are shared by all these paths, with ok_
 * becoming the exit code.
 */
#include "HostLoop.h"

#include <cstdio>
#include <filesystem>

#include "platform/Clock.h"
#include "platform/WaveOut.h"

namespace {

// How long the loop waits between looks at the window's events while paused.
constexpr uint32_t PAUSE_WAIT_MS = 20;

// Messages go to stderr with the program's name in front, so they stay apart from the screenshot
// lines that SaveShots prints on stdout.
void Say(const std::string& text)
{
    std::fprintf(stderr, "%s: %s\n", HOST_PROGRAM, text.c_str());
}

// When the absolute form cannot be made, the path is returned as given, so a message always has a
// path to show.
std::string Absolute(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(path, ec);
    return ec ? path : p.string();
}

}  // namespace

// The stamp is local time to the second, so two calls within one second share a base name and the
// loop below adds a number.
std::string TimeStampedName(const std::string& extension)
{
    const tavplat::SystemTime t = tavplat::GetSystemTimeLocal();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    const std::string base = std::string(HOST_PROGRAM) + "-" + stamp;
    std::string name = base + extension;
    std::error_code ec;
    // Numbering starts at 2: with NAME.png and NAME-2.png present, the result is NAME-3.png. An
    // error from exists counts as "not there" and ends the loop.
    for (int n = 2; std::filesystem::exists(name, ec); ++n) name = base + "-" + std::to_string(n) + extension;
    return name;
}

bool HostLoop::StartRecording(const std::string& path)
{
    std::string error;
    // On failure the recorder puts the reason in error; it is printed here, and the caller decides
    // what the failure means.
    if (recorder_.Start(path, error)) return true;
    Say("cannot record to " + path + ": " + error);
    return false;
}

bool HostLoop::StopRecording()
{
    // When nothing is recording this counts as success, so Run's ok_ is unaffected when no GIF was
    // made.
    if (!recorder_.Recording()) return true;
    std::string error;
    // The current tick is handed to Stop as the end time of the recording.
    const bool saved = recorder_.Stop(tavplat::GetTickCount(), error);
    if (saved) {
        char summary[64];
        // The duration is divided by 1000 and printed with one decimal as seconds, so 12345 shows
        // as "12.3 s".
        std::snprintf(summary, sizeof summary, " (%d images, %.1f s)", recorder_.Images(),
                      recorder_.Duration() / 1000.0);
        Say("recording saved: " + Absolute(recorder_.Path()) + summary);
    } else {
        // On failure the path is shown as it was given, not made absolute.
        Say("no recording written to " + recorder_.Path() + ": " + error);
    }
    return saved;
}

int HostLoop::Run(const Plan& plan)
{
    // The plan's display settings are copied before the first Refresh, so the overlay is right
    // from turn 0.
    showFrameTime_ = plan.frameTime;
    pauseOnFocusLoss_ = plan.pauseOnFocusLoss;
    host_.Start(plan.firstModule);
    // Shots planned for frame 0 capture the screen after the first module starts and before any
    // idle turn.
    SaveShots(plan.shots, 0);
    Refresh();

    // turn counts idle turns, including those that pass while paused. nextEvent walks plan.script
    // in order, so an event placed behind one with a later frame waits until that frame comes.
    long turn = 0;
    size_t nextEvent = 0;
    while (!host_.Finished()) {
        // Script events of the coming turn join the queue before it is drained.
        while (nextEvent < plan.script.size() && plan.script[nextEvent].frame <= turn + 1)
            PostScriptEvent(plan.script[nextEvent++]);
        // Each pass handles at most one window event and then starts over. All queued events,
        // including posted script events, are therefore drained before the next turn.
        tavplat::DisplayEvent event;
        if (display_->PollEvent(&event)) {
            Dispatch(event);
            continue;
        }
        // Gamepad events are taken only once the window queue is empty, and they also restart the
        // loop.
        if (pads_.HandleNext(host_)) continue;
        // The turn limit is checked only when no events are pending, so events posted for the last
        // turn are still delivered. A limit of -1 never stops the loop here.
        if (plan.frames >= 0 && turn >= plan.frames) break;
        if (paused_) {
            // The game waits until the window is back: turns pass without it, each a
            // short wait while the loop watches the window's events.
            tavplat::Sleep(PAUSE_WAIT_MS);
            ++turn;
            SaveShots(plan.shots, turn);
            Refresh();
            continue;
        }
        // Comparing the presented-frame count before and after the turn tells whether this turn
        // showed a new picture. Only then does the recorder get a frame and the frame timer a
        // sample.
        const uint64_t presented = display_->PresentedFrames();
        host_.IdleTurn();
        ++turn;
        if (display_->PresentedFrames() != presented) {
            recorder_.AddFrame(display_->Pixels(), display_->GetTurn(), display_->LastPresentTime());
            frameTimer_.Presented(display_->LastPresentTime());
        }
        SaveShots(plan.shots, turn);
        Refresh();
    }
    // The recording is closed before the module is torn down, and a failed save turns the exit
    // code to 1.
    ok_ &= StopRecording();
    host_.Teardown();
    return ok_ ? 0 : 1;
}

void HostLoop::Dispatch(const tavplat::DisplayEvent& event)
{
    using Type = tavplat::DisplayEvent::Type;
    // Focus events update the pause here and then still go through the key handling like any other
    // event.
    if (event.type == Type::FocusLost || event.type == Type::FocusGained)
        FocusChanged(event.type == Type::FocusGained);
    std::optional<HostAction> action;
    // A true result means HostKeys claimed the event. An empty action then swallows it without the
    // host ever seeing it.
    if (!keys_.Take(event, action)) {
        host_.HandleEvent(event);
        return;
    }
    if (action) Act(*action);
}

void HostLoop::FocusChanged(bool focused)
{
    // Returns early when pausing on focus loss is off, or when the state would not change, so
    // repeated focus events cause no extra timer restart.
    if (!pauseOnFocusLoss_ || paused_ == !focused) return;
    paused_ = !focused;
    frameTimer_.Restart();  // the pause is no frame's time
    Refresh();
}

void HostLoop::ChangeVolume(int step)
{
    // Steps land on whole tens, so a level of 73 goes to 70 or 80; a step unmutes.
    const int level = tavplat::GetOutputLevel();
    // At 73, down gives 72/10*10 = 70 and up gives 8*10 = 80. At 70, down gives 69/10*10 = 60, so
    // an exact ten always moves a full step. At 0, down gives -1/10*10 = 0, because integer
    // division truncates toward zero.
    tavplat::SetOutputLevel(step < 0 ? (level - 1) / 10 * 10 : (level / 10 + 1) * 10);
    tavplat::SetOutputMuted(false);
}

void HostLoop::Refresh()
{
    // The silent fallback is checked on every Refresh but reported only the first time it is seen.
    if (!silenceReported_ && tavplat::WaveOutRunsSilent()) {
        silenceReported_ = true;
        Say("no sound device can be opened; running silent");
    }
    // An empty text removes the frame time from the overlay.
    overlay_.SetFrameTime(showFrameTime_ ? frameTimer_.Text() : "");
    overlay_.SetPaused(paused_);
    // Update redraws only when the overlay's content changed, so Refresh can run every turn
    // without rebuilding it each time.
    overlay_.Update(display_, tavplat::GetTickCount());
}

void HostLoop::Act(HostAction action)
{
    switch (action) {
    case HostAction::FrameTime:
        showFrameTime_ = !showFrameTime_;
        frameTimer_.Restart();
        break;
    case HostAction::Mute:
        // Mute toggles the state and then reads it back, so the overlay shows what the platform
        // actually holds.
        tavplat::SetOutputMuted(!tavplat::IsOutputMuted());
        overlay_.ShowVolume(tavplat::GetOutputLevel(), tavplat::IsOutputMuted(), tavplat::GetTickCount());
        break;
    case HostAction::VolumeDown:
    case HostAction::VolumeUp:
        ChangeVolume(action == HostAction::VolumeDown ? -1 : 1);
        // Muted is passed as false because ChangeVolume has just unmuted.
        overlay_.ShowVolume(tavplat::GetOutputLevel(), false, tavplat::GetTickCount());
        break;
    case HostAction::Record:
        // The same key starts and stops a recording. Each start gets a fresh time-stamped name, so
        // recordings never overwrite one another.
        if (recorder_.Recording()) {
            StopRecording();
        } else {
            const std::string path = TimeStampedName(".gif");
            if (StartRecording(path)) Say("recording to " + Absolute(path) + " (F9 stops)");
        }
        break;
    case HostAction::Fullscreen:
        if (!display_->SetFullscreen(!display_->IsFullscreen())) Say("the window cannot change to or from fullscreen");
        break;
    case HostAction::Screenshot:
        SaveScreenshotNow();
        break;
    }
    // Every action ends with a Refresh, so its effect shows in the overlay at once.
    Refresh();
}

void HostLoop::SaveScreenshotNow()
{
    const std::string path = TimeStampedName(".png");
    if (display_->SaveShownPng(path))
        Say("screenshot saved: " + Absolute(path));
    else
        Say("cannot write screenshot " + Absolute(path));
}

// Turns a script event into the window event the backend would have produced.
void HostLoop::PostScriptEvent(const ScriptEvent& e)
{
    using Type = tavplat::DisplayEvent::Type;
    // One event value is reused for every post, so any field a kind does not set keeps its
    // default.
    tavplat::DisplayEvent ev;
    switch (e.kind) {
    case ScriptEvent::Kind::Close:
        ev.type = Type::Close;
        display_->PostEvent(ev);
        break;
    case ScriptEvent::Kind::Char:
        ev.type = Type::Char;
        // Text is sent one UTF-16 code unit per event, so a character outside the basic plane
        // arrives as two Char events.
        for (char16_t unit : e.text) {
            ev.code = unit;
            display_->PostEvent(ev);
        }
        break;
    case ScriptEvent::Kind::Key:
        ev.type = e.down ? Type::KeyDown : Type::KeyUp;
        // The script names a device button, and the host's current key map turns it into a virtual
        // key, so keys a game remapped are respected.
        ev.code = host_.Keys().VirtualKey(e.button);
        display_->PostEvent(ev);
        break;
    case ScriptEvent::Kind::Focus:
        ev.type = e.down ? Type::FocusGained : Type::FocusLost;
        display_->PostEvent(ev);
        break;
    case ScriptEvent::Kind::Pad:
        // A pad event that cannot be played is reported only once, since ok_ guards the message.
        // It also makes the run end with exit code 1.
        if (!pads_.Script(e) && ok_) {
            Say("the script's pad events need a gamepad, and none can be made here");
            ok_ = false;
        }
        break;
    case ScriptEvent::Kind::Pen:
        ev.type = e.pen == ScriptEvent::PenAction::Down   ? Type::PenDown
                  : e.pen == ScriptEvent::PenAction::Move ? Type::PenMove
                                                          : Type::PenUp;
        ev.x = e.x;
        ev.y = e.y;
        display_->PostEvent(ev);
        break;
    }
}

void HostLoop::SaveShots(const std::vector<Screenshot>& shots, long turn)
{
    for (const Screenshot& shot : shots) {
        // Several shots may name the same turn, and each one is saved.
        if (shot.frame != turn) continue;
        if (display_->SaveScreenPng(shot.file)) {
            std::printf("screenshot of frame %ld: %s\n", turn, shot.file.c_str());
        } else {
            Say("cannot write screenshot " + shot.file);
            // A failed shot does not stop the run; it only changes the exit code.
            ok_ = false;
        }
    }
    // stdout is flushed after each turn, so the screenshot lines appear at once even when output
    // is piped.
    std::fflush(stdout);
}
