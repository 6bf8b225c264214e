// Opening and reading a 1 KB entry of a 1000-entry package through CreateStream, for each
// storage type and for the first and the last entry of the file list (the lookup walks the
// list), beside opening and reading the same kilobyte as a plain file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "PackageWriter.h"
#include "TAVByteStream.h"
#include "TAVDataCodec.h"
#include "platform/Utf.h"

namespace {

constexpr int ENTRIES = 1000;
constexpr int ENTRY_SIZE = 1024;

// A package per storage type, written once into a temporary folder for the whole run.
class PackageFixture {
public:
    PackageFixture()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tavbench-XXXXXX").string();
        folder = mkdtemp(tmpl.data());
        std::mt19937 rng(5);
        std::vector<unsigned char> content(ENTRY_SIZE);
        // Text-like bytes, so that compressed entries really are compressed.
        for (auto& c : content) c = static_cast<unsigned char>('a' + rng() % 8);
        std::ofstream(folder + "/plain.bin", std::ios::binary).write(reinterpret_cast<char*>(content.data()), ENTRY_SIZE);
        for (int type = 0; type < 3; ++type) {
            TAVByteStreamHandle out = TAVOpenByteStream();
            tavpak::PackageWriter writer(out.get());
            for (int i = 0; i < ENTRIES; ++i) {
                std::string name = "data\\entry" + std::to_string(i) + ".bin";
                if (type == TAVPKFileEntry::TYPE_COMPRESSED) {
                    writer.AddCompressed(name, content, TAVCODEC_DEFLATE);
                } else {
                    writer.AddStored(name, content, type);
                }
            }
            writer.Finish();
            const auto& bytes = out->Bytes();
            std::ofstream(PackagePath(type), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
    }
    ~PackageFixture() { std::filesystem::remove_all(folder); }

    std::string PackagePath(int type) const { return folder + "/pack" + std::to_string(type) + ".pak"; }
    std::string PlainPath() const { return folder + "/plain.bin"; }

private:
    std::string folder;
};

const PackageFixture& Fixture()
{
    static PackageFixture fixture;
    return fixture;
}

void ReadWhole(benchmark::State& state, const std::u16string& path)
{
    char buf[ENTRY_SIZE];
    for (auto _ : state) {
        TAVStream* s = TAVStream::CreateStream(path.c_str(), TAVStream::MODE_READ);
        if (!s || s->Read(buf, 1, ENTRY_SIZE) != ENTRY_SIZE) {
            state.SkipWithError("entry did not read");
            if (s) s->Close();
            break;
        }
        benchmark::DoNotOptimize(buf);
        s->Close();
    }
    state.SetBytesProcessed(state.iterations() * ENTRY_SIZE);
}

// Arguments: storage type, entry index.
void BM_PackageEntry(benchmark::State& state)
{
    int type = int(state.range(0));
    int index = int(state.range(1));
    std::u16string path = tavplat::FromUtf8(Fixture().PackagePath(type) + "@data\\entry" + std::to_string(index) + ".bin");
    state.SetLabel(type == 0 ? "stored" : type == 1 ? "memory" : "compressed");
    ReadWhole(state, path);
}
BENCHMARK(BM_PackageEntry)->ArgsProduct({{0, 1, 2}, {0, ENTRIES - 1}});

void BM_PlainFile(benchmark::State& state)
{
    ReadWhole(state, tavplat::FromUtf8(Fixture().PlainPath()));
}
BENCHMARK(BM_PlainFile);

}  // namespace
