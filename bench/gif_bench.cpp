// The GIF recorder's cost per presented frame against the frame time of the demo games
// (20 ms, their descriptors' Sleep): what recording adds to each frame at 240 x 320, from
// the frame buffer to the bytes of the file (written to /dev/null, so that the disk does
// not enter the measure). Goal: less than 1 ms per frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "GifRecorder.h"
#include "PeerRun.h"
#include "platform/Display.h"

namespace {

constexpr double FRAME_MS = 20.0;
constexpr double GOAL_MS = 1.0;
constexpr int FRAMES = 64;  // distinct frames cycled through
constexpr int W = tavplat::DISPLAY_WIDTH, H = tavplat::DISPLAY_HEIGHT;

using Frame = std::vector<uint16_t>;

// A game screen: the canvas area (208 x 280 at (16, 25)) over a black border, drawn in 256
// colours of a palette: a starfield scrolling down one row a frame, a few sprites moving
// across it and a score line, so that most of the canvas changes every frame.
std::vector<Frame> GameFrames()
{
    std::mt19937 random(3);
    uint16_t palette[256];
    for (uint16_t& c : palette) c = uint16_t(random());
    palette[0] = 0;
    std::vector<uint8_t> stars(208 * 280, 0);
    for (uint8_t& s : stars)
        if (random() % 40 == 0) s = uint8_t(1 + random() % 255);
    std::vector<Frame> frames;
    for (int f = 0; f < FRAMES; ++f) {
        Frame frame(size_t(W) * H, 0);
        for (int y = 0; y < 280; ++y)
            for (int x = 0; x < 208; ++x)
                frame[size_t(y + 25) * W + size_t(x + 16)] = palette[stars[size_t((y + 280 - f) % 280) * 208 + size_t(x)]];
        for (int s = 0; s < 6; ++s)  // sprites of 24 x 24
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x)
                    frame[size_t(40 + s * 40 + y) * W + size_t(16 + (f * (s + 1) * 3 + x) % 200)] =
                        palette[(s * 40 + x * y) & 255];
        for (int x = 0; x < 100; ++x) frame[size_t(30) * W + size_t(20 + x)] = palette[(f + x / 8) & 255];
        frames.push_back(std::move(frame));
    }
    return frames;
}

// The worst case for the coder: every pixel one of 256 colours at random.
std::vector<Frame> NoiseFrames()
{
    std::mt19937 random(5);
    uint16_t palette[256];
    for (uint16_t& c : palette) c = uint16_t(random());
    std::vector<Frame> frames;
    for (int f = 0; f < FRAMES; ++f) {
        Frame frame(size_t(W) * H);
        for (uint16_t& p : frame) p = palette[random() & 255];
        frames.push_back(std::move(frame));
    }
    return frames;
}

// More colours than a GIF table holds (a shifting 5-6-5 gradient): the median cut runs.
std::vector<Frame> ManyColourFrames()
{
    std::vector<Frame> frames;
    for (int f = 0; f < FRAMES; ++f) {
        Frame frame(size_t(W) * H);
        for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint16_t(i * 7 + size_t(f) * 13);
        frames.push_back(std::move(frame));
    }
    return frames;
}

void Record(benchmark::State& state, const std::vector<Frame>& frames, tavplat::DisplayTurn turn, bool still)
{
    GifRecorder recorder;
    std::string error;
    if (!recorder.Start("/dev/null", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    uint32_t time = 0;
    size_t next = 0;
    recorder.AddFrame(frames[0], turn, time);
    for (auto _ : state) {
        time += 20;
        if (!still) next = (next + 1) % frames.size();
        recorder.AddFrame(frames[next], turn, time);
    }
    recorder.Stop(time + 20, error);
}

struct Case {
    const char* name;
    std::vector<Frame> (*frames)();
    tavplat::DisplayTurn turn;
    bool still;
    bool goal;  // the usual frames, held to the goal
};

const Case CASES[] = {
    {"game frame", GameFrames, tavplat::DisplayTurn::None, false, true},
    {"game frame turned", GameFrames, tavplat::DisplayTurn::CounterClockwise, false, true},
    {"unchanged frame", GameFrames, tavplat::DisplayTurn::None, true, true},
    {"noise, 256 colours", NoiseFrames, tavplat::DisplayTurn::None, false, true},
    {"65536 colours", ManyColourFrames, tavplat::DisplayTurn::None, false, false},
};

std::string Name(const Case& c)
{
    return std::string("GifRecorder/") + c.name;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!tavbench::InitializePeerRun(argc, argv)) return 1;
    std::vector<std::vector<Frame>> frames;
    for (const Case& c : CASES) frames.push_back(c.frames());
    for (size_t i = 0; i < std::size(CASES); ++i) {
        benchmark::RegisterBenchmark(Name(CASES[i]).c_str(), [&frames, i](benchmark::State& state) {
            Record(state, frames[i], CASES[i].turn, CASES[i].still);
        })->Unit(benchmark::kMicrosecond);
    }

    tavbench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-22s %12s %16s %8s\n", "frame recorded", "ms / frame", "of a 20 ms frame", "goal");
    for (const Case& c : CASES) {
        const double us = reporter.Median(Name(c));
        if (us <= 0) continue;
        const double ms = us / 1000.0;
        std::printf("%-22s %12.3f %15.1f%% %8s\n", c.name, ms, 100.0 * ms / FRAME_MS,
                    !c.goal ? "-" : ms < GOAL_MS ? "met" : "NOT MET");
    }
    benchmark::Shutdown();
    return 0;
}
