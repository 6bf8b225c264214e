// One scripted headless run of the host on the demo device, with its screenshots and
// sound capture kept in a temporary folder.
#pragma once

#include <string>
#include <vector>

#include "Screenshot.h"
#include "TestSupport.h"
#include "WavFile.h"

namespace tave2e {

class DemoRun {
public:
    // Runs the host headless for at most `frames` idle turns with `script` as its input,
    // saving the screen after each turn in `shots`; with `captureSound` also the sound.
    DemoRun(const std::string& script, const std::vector<int>& shots, long frames, bool captureSound = false);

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
