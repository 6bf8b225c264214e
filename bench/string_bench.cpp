// TAVString beside the standard library: appending one character at a time (how INI and
// list text is built) and formatting a typical debug line.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "TAVString.h"

namespace {

// Cycles through the 26 lowercase letters: i = 27 gives u'b'.
wchar Letter(int i)
{
    return wchar(u'a' + i % 26);
}

// Each iteration starts from an empty string and appends `length` one-character strings, so the
// time includes every growth of the buffer.
void BM_TAVStringAppendChar(benchmark::State& state)
{
    const int length = int(state.range(0));
    for (auto _ : state) {
        TAVString s;
        for (int i = 0; i < length; ++i) {
            const wchar one[2] = {Letter(i), 0};
            s += one;
        }
        // Keeps the built text observable so the appends are not optimised away.
        benchmark::DoNotOptimize(s.data);
    }
    // Items are characters appended, so the report gives a per-character rate.
    state.SetItemsProcessed(state.iterations() * length);
}

void BM_U16StringAppendChar(benchmark::State& state)
{
    const int length = int(state.range(0));
    for (auto _ : state) {
        std::u16string s;
        for (int i = 0; i < length; ++i) {
            const char16_t one[2] = {Letter(i), 0};
            s += one;
        }
        benchmark::DoNotOptimize(s.data());
    }
    state.SetItemsProcessed(state.iterations() * length);
}

// Multiplier 8 from 1 to 4096 runs the lengths 1, 8, 64, 512 and 4096.
BENCHMARK(BM_TAVStringAppendChar)->RangeMultiplier(8)->Range(1, 4096);
BENCHMARK(BM_U16StringAppendChar)->RangeMultiplier(8)->Range(1, 4096);

// One line of the kind the engine logs: a name, counters, a hex value and a float.
void BM_TAVStringFormatLine(benchmark::State& state)
{
    // frame changes on every pass, so each call formats different numbers. The three line
    // benchmarks share one format: TAVString into a new string, TAVTextUtil into a fixed wide
    // buffer, and snprintf into narrow chars.
    int frame = 0;
    for (auto _ : state) {
        TAVString s;
        s.Format(u"%s: frame %d, %5d ms, id %08X, x=%f", u"Vorela", frame, frame % 1000,
                 0xC0FFEEu + unsigned(frame), 1.25 * frame);
        benchmark::DoNotOptimize(s.data);
        ++frame;
    }
}

void BM_TAVTextUtilSprintfLine(benchmark::State& state)
{
    int frame = 0;
    // Reused across iterations, so unlike the TAVString case no allocation is timed.
    wchar buf[TAVTextUtil::SPRINTF_MAX];
    for (auto _ : state) {
        TAVTextUtil::Sprintf(buf, u"%s: frame %d, %5d ms, id %08X, x=%f", u"Vorela", frame,
                             frame % 1000, 0xC0FFEEu + unsigned(frame), 1.25 * frame);
        benchmark::DoNotOptimize(buf);
        ++frame;
    }
}

void BM_snprintfLine(benchmark::State& state)
{
    int frame = 0;
    char buf[1024];
    for (auto _ : state) {
        std::snprintf(buf, sizeof(buf), "%s: frame %d, %5d ms, id %08X, x=%f", "Vorela", frame,
                      frame % 1000, 0xC0FFEEu + unsigned(frame), 1.25 * frame);
        benchmark::DoNotOptimize(buf);
        ++frame;
    }
}

BENCHMARK(BM_TAVStringFormatLine);
BENCHMARK(BM_TAVTextUtilSprintfLine);
BENCHMARK(BM_snprintfLine);

}  // namespace
