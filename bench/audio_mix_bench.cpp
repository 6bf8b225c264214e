// Channel mixing side by side with SDL2's mixer: eight looping 16-bit mono items mixed
// into 1000-frame buffers, as the audio device does for every output buffer. The engine
// runs TAVSimpleChannel::Mix for each channel into the 32-bit buffer and then saturates
// the buffer to 16 bits once; SDL mixes each source straight into the 16-bit buffer with
// SDL_MixAudioFormat, saturating as it goes. Both at full volume and at half volume.
// After the runs a summary gives the engine's speed relative to SDL's and the goal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "PeerRun.h"
#include "AudioMixKernels.h"
#include "TAVRowAudioItem.h"
#include "TAVSimpleChannel.h"
#include "audio_sdl_peer.h"

namespace {

constexpr int kChannels = 8;
constexpr int kFrames = 1000;
constexpr int kItemFrames = 7919;  // a prime: the items wrap at a different place each pass
constexpr double kGoal = 1.5;

// Noise-like samples filling most of the 16-bit range, different per channel.
std::vector<int16_t> ItemSamples(int channel)
{
    std::vector<int16_t> v(static_cast<size_t>(kItemFrames));
    uint32_t x = 0x9E3779B9u * uint32_t(channel + 1);
    for (int16_t& s : v) {
        x = x * 1664525u + 1013904223u;
        s = int16_t(int32_t(x >> 16) - 32768) / 3;
    }
    return v;
}

struct Engine {
    std::vector<TAVRowAudioItem*> items;
    std::vector<TAVSimpleChannel*> channels;
    std::vector<int32_t> mix = std::vector<int32_t>(kFrames);
    std::vector<int16_t> out = std::vector<int16_t>(kFrames);

    explicit Engine(int volume)
    {
        TAVAUDIOFORMAT device{0, 0, 8000, kFrames, kChannels};
        for (int c = 0; c < kChannels; ++c) {
            auto samples = ItemSamples(c);
            TAVRowAudioItem* item = TAVRowAudioItem::Create();
            TAVAUDIOFORMAT f{0, 0, 8000, 0, 1};
            item->SetItemData(&f, kItemFrames, samples.data());
            TAVSimpleChannel* channel = TAVSimpleChannel::Create();
            channel->Reset(&device);
            TAVAUDIOPLAYINFO info{TAVPLAY_LOOP, 150, c, nullptr, 0, 8000, volume, volume, 0};
            channel->PlayItem(item, &info);
            items.push_back(item);
            channels.push_back(channel);
        }
    }
    ~Engine()
    {
        for (auto* c : channels) c->Release();
        for (auto* i : items) i->Release();
    }

    // One output buffer, as the device makes it.
    void Buffer()
    {
        std::fill(mix.begin(), mix.end(), 0);
        for (TAVSimpleChannel* c : channels) c->Mix(mix.data(), kFrames);
        tavmix::SaturateTo16(out.data(), mix.data(), kFrames);
    }
};

struct Peer {
    std::vector<std::vector<int16_t>> sources;
    std::vector<int> positions = std::vector<int>(kChannels, 0);
    std::vector<int16_t> out = std::vector<int16_t>(kFrames);
    int volume;

    explicit Peer(int v) : volume(v)
    {
        for (int c = 0; c < kChannels; ++c) sources.push_back(ItemSamples(c));
    }

    // One output buffer: each looping source mixed in, wrapping like the channels do.
    void Buffer()
    {
        std::fill(out.begin(), out.end(), 0);
        for (int c = 0; c < kChannels; ++c) {
            int done = 0;
            while (done < kFrames) {
                int n = std::min(kFrames - done, kItemFrames - positions[size_t(c)]);
                sdlpeer::MixS16(out.data() + done, sources[size_t(c)].data() + positions[size_t(c)], n, volume);
                done += n;
                positions[size_t(c)] = (positions[size_t(c)] + n) % kItemFrames;
            }
        }
    }
};

// Volume as a fraction of full: 256 is the engine's unity, MaxVolume() SDL's.
void EngineMix(benchmark::State& state, int percent)
{
    Engine engine(256 * percent / 100);
    for (auto _ : state) {
        engine.Buffer();
        benchmark::DoNotOptimize(engine.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kChannels * kFrames);
}

void PeerMix(benchmark::State& state, int percent)
{
    Peer peer(sdlpeer::MaxVolume() * percent / 100);
    for (auto _ : state) {
        peer.Buffer();
        benchmark::DoNotOptimize(peer.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kChannels * kFrames);
}

const int kVolumes[] = {100, 50};

void Register()
{
    for (int percent : kVolumes) {
        std::string name = "Mix8x1000/volume" + std::to_string(percent);
        benchmark::RegisterBenchmark((name + "/engine").c_str(), EngineMix, percent);
        benchmark::RegisterBenchmark((name + "/sdl").c_str(), PeerMix, percent);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (!tavbench::InitializePeerRun(argc, argv)) return 1;

    Register();
    tavbench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-22s %10s %8s\n", "mix", "speed-up", "goal");
    for (int percent : kVolumes) {
        std::string name = "Mix8x1000/volume" + std::to_string(percent);
        const double engine = reporter.Median(name + "/engine");
        const double peer = reporter.Median(name + "/sdl");
        if (engine <= 0 || peer <= 0) continue;
        const double speedUp = peer / engine;
        std::printf("%-22s %9.2fx %7.1fx  %s\n", name.c_str(), speedUp, kGoal,
                    speedUp >= kGoal ? "met" : "NOT MET");
    }
    benchmark::Shutdown();
    return 0;
}
