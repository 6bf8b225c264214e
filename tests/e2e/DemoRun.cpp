/*
 * Writes the input script into the run's temporary folder and builds the host's command line, with
 * every screenshot and the sound capture directed to fixed names in that folder. It then runs the
 * host to its end and keeps the exit code. The accessors only read those files back afterwards, so
 * a turn that was not asked for or not reached simply has no file.
 */
#include "DemoRun.h"

#include <filesystem>

#include "DemoDevice.h"
#include "HostProcess.h"

namespace tave2e {

// Uses the demo device root with Star Catch as the first module.
DemoRun::DemoRun(const std::string& script, const std::vector<int>& shots, long frames, bool captureSound)
    : DemoRun(RunStart{DemoDevice::Root(), STAR_CATCH}, script, shots, frames, captureSound)
{
}

DemoRun::DemoRun(const RunStart& start, const std::string& script, const std::vector<int>& shots, long frames,
                 bool captureSound)
{
    // Written before the host starts, because --script takes a path; an empty script still gives
    // an empty file.
    dir_.Write("input.txt", script);
    std::vector<std::string> args = {"--root", start.root, "--headless", "--frames", std::to_string(frames),
                                     "--script", dir_.File("input.txt")};
    // Without a module, --start is left out and the host opens the launcher.
    if (!start.module.empty()) args.insert(args.end(), {"--start", start.module});
    // Turn 30, for example, becomes "--shot 30:<dir>/shot-30.png", the same path ShotPath builds
    // later.
    for (int turn : shots) args.insert(args.end(), {"--shot", std::to_string(turn) + ":" + ShotPath(turn)});
    if (captureSound) args.insert(args.end(), {"--wav", dir_.File("sound.wav")});
    args.insert(args.end(), start.options.begin(), start.options.end());
    exitCode_ = RunHost(args, dir_.Path());
}

std::string DemoRun::ShotPath(int turn) const
{
    return dir_.File("shot-" + std::to_string(turn) + ".png");
}

bool DemoRun::HasShot(int turn) const
{
    return std::filesystem::exists(ShotPath(turn));
}

Screenshot DemoRun::Shot(int turn) const
{
    Screenshot shot;
    shot.Load(ShotPath(turn));
    return shot;
}

std::string DemoRun::ShotBytes(int turn) const
{
    return dir_.Read("shot-" + std::to_string(turn) + ".png");
}

std::string DemoRun::SoundBytes() const
{
    return dir_.Read("sound.wav");
}

WavFile DemoRun::Sound() const
{
    WavFile wav;
    wav.Load(dir_.File("sound.wav"));
    return wav;
}

}  // namespace tave2e
