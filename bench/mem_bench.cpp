// Memory primitives beside the C library, and small-value reads from a memory file.
#include <benchmark/benchmark.h>

#include <cstring>
#include <span>
#include <vector>

#include "TAVByteStream.h"
#include "TAVMem.h"
#include "TAVMemFile.h"

namespace {

// Source and destination start 4 bytes apart from a cache line, as engine buffers do.
struct Buffers {
    // Both vectors get 64 bytes beyond n, so copying n bytes at offset 4 or moving n bytes to
    // offset 16 stays inside them; src is filled with 0x5A.
    explicit Buffers(size_t n) : src(n + 64, 0x5A), dst(n + 64) {}
    std::vector<unsigned char> src, dst;
};

void BM_TAVMemCopy(benchmark::State& state)
{
    Buffers b(size_t(state.range(0)));
    for (auto _ : state) {
        // Uses the same offsets as the memcpy run, so both see the same alignment.
        TAVMem::Copy(b.dst.data() + 4, b.src.data() + 4, int(state.range(0)));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
void BM_memcpy(benchmark::State& state)
{
    Buffers b(size_t(state.range(0)));
    for (auto _ : state) {
        std::memcpy(b.dst.data() + 4, b.src.data() + 4, size_t(state.range(0)));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
void BM_TAVMemSet(benchmark::State& state)
{
    Buffers b(size_t(state.range(0)));
    for (auto _ : state) {
        TAVMem::Set(b.dst.data() + 4, 0x33, int(state.range(0)));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
void BM_memset(benchmark::State& state)
{
    Buffers b(size_t(state.range(0)));
    for (auto _ : state) {
        std::memset(b.dst.data() + 4, 0x33, size_t(state.range(0)));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
void BM_TAVMemMove(benchmark::State& state)
{
    Buffers b(size_t(state.range(0)) + 16);
    for (auto _ : state) {
        // Moves n bytes 16 bytes up within one buffer, so source and destination overlap at every
        // registered size. The copy must therefore not overwrite source bytes before it reads
        // them.
        TAVMem::Move(b.src.data() + 16, b.src.data(), int(state.range(0)));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
void BM_memmove(benchmark::State& state)
{
    Buffers b(size_t(state.range(0)) + 16);
    for (auto _ : state) {
        std::memmove(b.src.data() + 16, b.src.data(), size_t(state.range(0)));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// A multiplier of 8 from 64 bytes to 256 KiB gives sizes of 64, 512, 4096, 32768 and 262144 bytes.
#define TAV_MEM_SIZES RangeMultiplier(8)->Range(64, 256 << 10)
BENCHMARK(BM_TAVMemCopy)->TAV_MEM_SIZES;
BENCHMARK(BM_memcpy)->TAV_MEM_SIZES;
BENCHMARK(BM_TAVMemSet)->TAV_MEM_SIZES;
BENCHMARK(BM_memset)->TAV_MEM_SIZES;
BENCHMARK(BM_TAVMemMove)->TAV_MEM_SIZES;
BENCHMARK(BM_memmove)->TAV_MEM_SIZES;

void BM_MemFileReadInt(benchmark::State& state)
{
    std::vector<int> values(size_t(state.range(0)));
    for (size_t i = 0; i < values.size(); ++i) values[i] = int(i);
    // The stream views the vector's own bytes, sizeof(int) per value, so the file holds exactly
    // range(0) ints.
    TAVByteStreamHandle source = TAVOpenByteStream(std::span<const unsigned char>(
        reinterpret_cast<const unsigned char*>(values.data()), values.size() * sizeof(int)));
    TAVMemFile* m = TAVMemFile::CreateFile(source.get(), TAVMemFile::MODE_READ_DETACHED);
    for (auto _ : state) {
        // Rewinds before each pass, so every iteration reads the same range(0) values from the
        // start.
        m->Seek(0, 0);
        int sum = 0;
        for (int64_t i = 0; i < state.range(0); ++i) sum += m->ReadInt();
        // Consuming the sum keeps the reads from being optimised away.
        benchmark::DoNotOptimize(sum);
    }
    m->Close();
    // Counts ints read, not bytes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MemFileReadInt)->Arg(4096);

}  // namespace
