// The host's frame loop in headless mode: the time of one idle turn with its present (the
// whole 208 x 280 canvas converted and copied to the screen, the frame shown, the audio
// device serviced), once with a module that draws nothing (the host's own share) and once
// with the demo game. After the runs, the resident memory of the real host program
// running the demo game. Goals: under 1 ms per frame and under 32 MB.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "Host.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Files.h"
#include "platform/WaveOut.h"

extern char** environ;

namespace {

constexpr double FRAME_GOAL_US = 1000.0;
constexpr double MEMORY_GOAL_MB = 32.0;

// A device holding only a launcher descriptor that names the idle module.
class IdleDevice {
public:
    IdleDevice()
    {
        char pattern[] = "/tmp/hostbench-XXXXXX";
        root_ = mkdtemp(pattern) ? pattern : "";
        if (root_.empty()) return;
        std::filesystem::create_directories(root_ + "/Vell/Bin");
        std::ofstream(root_ + "/Vell/Bin/Vorela.ini") << "<Game>\nDLL = " << IDLE_MODULE_PATH
                                                      << "\nSleep = 20\n";
    }
    ~IdleDevice()
    {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    const std::string& Root() const { return root_; }

private:
    std::string root_;
};

// Frames of a host started on `root`, one idle turn per iteration.
void RunFrames(benchmark::State& state, const std::string& root)
{
    tavplat::Display* display = tavplat::GetDisplay();
    tavplat::SetDeviceRoot(root);
    Host host(display);
    host.Start();
    if (!host.HasApplication()) {
        state.SkipWithError("the module did not start");
        return;
    }
    for (auto _ : state) host.IdleTurn();
    state.SetItemsProcessed(state.iterations());
    host.Teardown();
}

void BM_HostFrameIdleModule(benchmark::State& state)
{
    static IdleDevice device;
    RunFrames(state, device.Root());
}
BENCHMARK(BM_HostFrameIdleModule)->Unit(benchmark::kMicrosecond);

void BM_HostFrameDemoGame(benchmark::State& state)
{
    RunFrames(state, DEVICE_DIR);
}
BENCHMARK(BM_HostFrameDemoGame)->Unit(benchmark::kMicrosecond);

// The console output as usual, with each benchmark's mean CPU time per frame kept.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration)
                frameUs[r.run_name.str()] = r.GetAdjustedCPUTime();
    }
    std::map<std::string, double> frameUs;
};

// The kilobytes of a "Name:   N kB" line of /proc/PID/status.
std::optional<long> StatusKb(pid_t pid, const std::string& name)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
    return std::nullopt;
}

struct Memory {
    long rssKb = 0;
    long peakKb = 0;
};

// Runs the host program headless on the demo device until its 200th frame is on screen,
// then reads its resident memory and stops it.
std::optional<Memory> MeasureHostMemory(std::string& why)
{
    const std::string shot = "/tmp/hostbench-" + std::to_string(getpid()) + ".png";
    std::vector<std::string> args = {TGSWINCE_PATH,  "--root", DEVICE_DIR, "--headless", "--start",
                                     "\\Vell\\Game\\StarCatch.ini", "--shot", "200:" + shot};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        why = "cannot start " + args[0];
        return std::nullopt;
    }

    std::optional<Memory> result;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    bool ended = false;
    while (!std::filesystem::exists(shot) && std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!ended) {
        auto rss = StatusKb(pid, "VmRSS"), peak = StatusKb(pid, "VmHWM");
        if (std::filesystem::exists(shot) && rss && peak) result = Memory{*rss, *peak};
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    if (!result) why = ended ? "the host ended early (another copy running on the device?)" : "no frame 200 in time";
    std::error_code ec;
    std::filesystem::remove(shot, ec);
    return result;
}

void PrintGoal(const char* what, double value, const char* unit, double goal)
{
    std::printf("%-52s %9.1f %s   goal < %.0f %s   %s\n", what, value, unit, goal, unit,
                value < goal ? "met" : "NOT MET");
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    // Headless, as in scripted runs: the frame delay advances the virtual clock without
    // waiting, so only the work of the frame is measured.
    tavplat::UseVirtualClock(true);
    tavplat::SelectWaveOutBackend(tavplat::WaveOutBackend::Headless);
    if (!tavplat::OpenDisplay(tavplat::DisplayBackend::Headless)) {
        std::fprintf(stderr, "hostbench: cannot open the headless display\n");
        return 1;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    tavplat::CloseDisplay();

    std::printf("\n");
    for (const auto& [name, label] : {std::pair{"BM_HostFrameIdleModule", "host frame, module drawing nothing (us per frame)"},
                                      std::pair{"BM_HostFrameDemoGame", "host frame, Star Catch (us per frame)"}}) {
        auto it = reporter.frameUs.find(name);
        if (it != reporter.frameUs.end()) PrintGoal(label, it->second, "us", FRAME_GOAL_US);
    }
    std::string why;
    if (auto memory = MeasureHostMemory(why)) {
        PrintGoal("TGSWinCE running Star Catch, resident memory (MB)", memory->rssKb / 1024.0, "MB", MEMORY_GOAL_MB);
        std::printf("%-52s %9.1f MB\n", "  peak resident memory (MB)", memory->peakKb / 1024.0);
    } else {
        std::printf("resident memory not measured: %s\n", why.c_str());
    }
    benchmark::Shutdown();
    return 0;
}
