// Module playback side by side with libopenmpt: every module of the test corpus loaded
// from its file and rendered for 60 seconds at 8000 Hz mono in 1000-frame buffers, load
// time included; both players without interpolation or volume ramping. After the runs a
// summary gives our speed relative to libopenmpt's against the goal, both speeds as
// multiples of real time, and the heap memory a playing module holds in each player.
//
// The corpus is the music tests' (../shared/corpus from the source tree, or the folder
// TAV_MOD_CORPUS names); without it the program says so and exits.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ModTables.h"
#include "PeerRun.h"
#include "TAVModAudioItem.h"
#include "TAVModPlayer.h"
#include "TAVRef.h"
#include "mod_openmpt_peer.h"
#include "platform/Files.h"
#include "platform/Utf.h"

namespace {

constexpr int kRate = 8000;
constexpr int kBufferFrames = 1000;
constexpr int kSecondsPerModule = 60;
constexpr double kGoal = 3.0;

std::vector<std::string> CorpusFiles()
{
    const char* env = std::getenv("TAV_MOD_CORPUS");
    std::filesystem::path dir = env ? std::filesystem::path(env)
                                    : std::filesystem::path(TAV_SOURCE_DIR) / ".." / "shared" / "corpus";
    std::vector<std::string> files;
    for (const char* sub : {"mod", "s3m", "xm"}) {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir / sub, ec))
            if (e.is_regular_file()) files.push_back(e.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A device folder holding only the table file, as the host's device does: our items read
// "\Windows\ModPlay.tab" as they load, so that time counts too.
class TableDevice {
public:
    TableDevice()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "modbench-XXXXXX").string();
        path_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
        std::filesystem::create_directories(path_ + "/Windows");
        tavplat::SetDeviceRoot(path_);
        TAVRef<TAVModPlayer> tables(TAVModPlayer::Create(TAVModBuildTables()));
        ok_ = tables->SaveToFile(TAVString(u"\\Windows\\ModPlay.tab")) == 0;
    }
    ~TableDevice()
    {
        tavplat::SetDeviceRoot("");
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    bool Ok() const { return ok_; }

private:
    std::string path_;
    bool ok_ = false;
};

TAVModAudioItem* LoadOurs(const std::string& path)
{
    TAVModAudioItem* item = TAVModAudioItem::Create();
    if (item && item->LoadFromFile(TAVString(tavplat::FromUtf8(path).c_str())) != 0) {
        item->Release();
        return nullptr;
    }
    return item;
}

void RenderOurs(benchmark::State& state, const std::vector<std::string>& files)
{
    for (auto _ : state) {
        for (const std::string& f : files) {
            TAVRef<TAVModAudioItem> item(LoadOurs(f));
            if (!item) {
                state.SkipWithError(("cannot load " + f).c_str());
                return;
            }
            void* out = nullptr;
            for (int done = 0; done < kRate * kSecondsPerModule; done += kBufferFrames)
                item->GetSample(0, kBufferFrames, &out);
            benchmark::DoNotOptimize(out);
        }
    }
    state.counters["x_realtime"] = benchmark::Counter(
        double(state.iterations()) * double(files.size()) * kSecondsPerModule,
        benchmark::Counter::kIsRate);
}

void RenderPeer(benchmark::State& state, const std::vector<std::string>& files)
{
    std::vector<int16_t> out(kBufferFrames);
    for (auto _ : state) {
        for (const std::string& f : files) {
            openmptpeer::Player player(f);
            if (!player.Ok()) {
                state.SkipWithError(("libopenmpt cannot load " + f).c_str());
                return;
            }
            for (int done = 0; done < kRate * kSecondsPerModule; done += kBufferFrames)
                player.Render(kRate, kBufferFrames, out.data());
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["x_realtime"] = benchmark::Counter(
        double(state.iterations()) * double(files.size()) * kSecondsPerModule,
        benchmark::Counter::kIsRate);
}

// Heap bytes in use while `make` holds a module that has played one second.
template <typename Make>
size_t HeapHeld(Make make)
{
    size_t before = mallinfo2().uordblks;
    auto held = make();
    size_t after = mallinfo2().uordblks;
    return after > before ? after - before : 0;
}

struct Memory {
    size_t ours = 0, peer = 0, largestOurs = 0, largestPeer = 0;
};

Memory MeasureMemory(const std::vector<std::string>& files)
{
    Memory m;
    std::vector<int16_t> out(kRate);
    for (const std::string& f : files) {
        size_t ours = HeapHeld([&] {
            TAVRef<TAVModAudioItem> item(LoadOurs(f));
            void* p = nullptr;
            if (item) item->GetSample(0, kRate, &p);
            return item;
        });
        size_t peer = HeapHeld([&] {
            auto player = std::make_unique<openmptpeer::Player>(f);
            if (player->Ok()) player->Render(kRate, size_t(kRate), out.data());
            return player;
        });
        m.ours += ours;
        m.peer += peer;
        m.largestOurs = std::max(m.largestOurs, ours);
        m.largestPeer = std::max(m.largestPeer, peer);
    }
    return m;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!tavbench::InitializePeerRun(argc, argv)) return 1;
    TableDevice device;
    if (!device.Ok()) {
        std::fprintf(stderr, "modbench: cannot write the table file\n");
        return 1;
    }
    std::vector<std::string> files = CorpusFiles();
    if (files.empty()) {
        std::fprintf(stderr, "modbench: no modules found; set TAV_MOD_CORPUS to the corpus folder\n");
        return 1;
    }
    benchmark::RegisterBenchmark("Corpus60s/ours", RenderOurs, files)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Corpus60s/libopenmpt", RenderPeer, files)
        ->Unit(benchmark::kMillisecond);
    tavbench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double ours = reporter.Median("Corpus60s/ours");
    const double peer = reporter.Median("Corpus60s/libopenmpt");
    const double audio = double(files.size()) * kSecondsPerModule;
    if (ours > 0 && peer > 0) {
        // Medians are in the benchmarks' unit (ms).
        std::printf("\n%zu modules, %d s each at %d Hz mono, load included\n", files.size(),
                    kSecondsPerModule, kRate);
        std::printf("ours:       %8.0fx real time\n", audio / (ours / 1000));
        std::printf("libopenmpt: %8.0fx real time\n", audio / (peer / 1000));
        const double speedUp = peer / ours;
        std::printf("speed-up    %8.2fx (goal %.1fx) %s\n", speedUp, kGoal,
                    speedUp >= kGoal ? "met" : "NOT MET");
    }
    Memory m = MeasureMemory(files);
    std::printf("heap held by a playing module: ours %zu KiB on average (largest %zu KiB), "
                "libopenmpt %zu KiB (largest %zu KiB)\n",
                m.ours / files.size() / 1024, m.largestOurs / 1024, m.peer / files.size() / 1024,
                m.largestPeer / 1024);
    benchmark::Shutdown();
    return 0;
}
