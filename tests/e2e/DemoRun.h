// One scripted headless run of the host on the demo device, with its screenshots and
// sound capture kept in a temporary folder.
#pragma once

#include <string>
#include <vector>

#include "Screenshot.h"
#include "TestSupport.h"
#include "WavFile.h"

namespace tave2e {

// Where a run starts: the device folder and the descriptor of the first module (empty:
// the launcher).
struct RunStart {
    std::string root;
    std::string module;
    std::vector<std::string> options = {};  // further options of the host
};

class DemoRun {
public:
    // The demo game's descriptor.
    static constexpr const char* STAR_CATCH = "\\Vell\\Game\\StarCatch.ini";

    // Runs the host headless on the demo device, starting Star Catch, for at most `frames`
    // idle turns with `script` as its input, saving the screen after each turn in `shots`;
    // with `captureSound` also the sound.
    DemoRun(const std::string& script, const std::vector<int>& shots, long frames, bool captureSound = false);
    // The same from another start: another device folder or the launcher.
    DemoRun(const RunStart& start, const std::string& script, const std::vector<int>& shots, long frames,
            bool captureSound = false);

    int ExitCode() const { return exitCode_; }
    bool HasShot(int turn) const;
    // The screenshot of a turn; an empty one (size 0) when it was not written.
    Screenshot Shot(int turn) const;
    // The raw bytes of a screenshot or of the capture, for comparing runs.
    std::string ShotBytes(int turn) const;
    std::string SoundBytes() const;
    WavFile Sound() const;

private:
    std::string ShotPath(int turn) const;

    tavtest::TempDir dir_;
    int exitCode_ = -1;
};

}  // namespace tave2e
