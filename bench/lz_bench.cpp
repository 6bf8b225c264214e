// LZ codec throughput side by side with giflib's LZW coder doing the same job: one
// independent 40960-byte block (the packer's block size) coded with 8-bit roots, encoded
// and decoded, for random bytes, an 8-bit picture and text. giflib codes each block as a
// one-row GIF in memory. A summary of the speed-ups (median CPU times) follows the runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "PeerRun.h"
#include "TAVLZCodec.h"
#include "TAVRef.h"
#include "lz_gif_peer.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Every generated block is exactly this long; the encoders, decoders, byte counts and size
// percentages all assume it.
constexpr int BLOCK = 40960;
// The summary marks a row met when giflib's median time is at least 1.5 times ours.
constexpr double GOAL = 1.5;

Bytes RandomBlock()
{
    // A fixed seed gives the same bytes on every run, so results compare across runs.
    std::mt19937 rng(7);
    Bytes b(BLOCK);
    for (auto& x : b) x = uint8_t(rng());
    return b;
}

// A 256-colour picture 256 pixels wide: a sky gradient, filled shapes with outlines, and
// dithered shading, the kind of content the game images hold.
Bytes ImageBlock()
{
    // At 256 pixels a row the block is 160 rows: sky bands of 16 + y / 10, a ball of radius 50
    // centred at (128, 80) with a ring outline of colour 1, and from row 121 a noisy ground of 128
    // to 152 drawn over both.
    constexpr int W = 256;
    std::mt19937 rng(11);
    Bytes b(BLOCK);
    for (int i = 0; i < BLOCK; ++i) {
        const int x = i % W, y = i / W;
        const int dx = x - 128, dy = y - 80;
        const int d2 = dx * dx + dy * dy;
        uint8_t c = uint8_t(16 + y / 10);                                // sky bands
        if (d2 < 50 * 50) c = uint8_t(64 + (d2 / 160 + ((x ^ y) & 1)) % 32);  // dithered ball
        if (d2 >= 48 * 48 && d2 < 50 * 50) c = 1;                        // its outline
        // Only this branch draws from rng, adding 1 to about one pixel in eight.
        if (y > 120) c = uint8_t(128 + (x / 16 + y / 8) % 24 + (rng() % 8 == 0));  // noisy ground
        b[size_t(i)] = c;
    }
    return b;
}

// Sentences from a vocabulary of common words, with punctuation and line breaks.
Bytes TextBlock()
{
    static const char* words[] = {
        "the", "a", "of", "to", "and", "in", "is", "it", "you", "that", "he", "was", "for",
        "on", "are", "with", "as", "his", "they", "be", "at", "one", "have", "this", "from",
        "level", "score", "player", "treasure", "dragon", "castle", "sword", "door", "key",
        "north", "south", "gold", "magic", "quest", "game", "menu", "sound", "options"};
    constexpr size_t WORDS = sizeof(words) / sizeof(words[0]);
    std::mt19937 rng(13);
    std::string text;
    // The first word and each word after a full stop are capitalised; every vocabulary word starts
    // with a lower-case letter, so shifting that letter is enough.
    bool capital = true;
    while (text.size() < size_t(BLOCK)) {
        std::string w = words[rng() % WORDS];
        if (capital) w[0] = char(w[0] - 'a' + 'A');
        text += w;
        capital = false;
        // Each of ". ", ", " and ".\r\n" follows about one word in twelve; otherwise a single
        // space does.
        switch (rng() % 12) {
        case 0: text += ". "; capital = true; break;
        case 1: text += ", "; break;
        case 2: text += ".\r\n"; capital = true; break;
        default: text += ' ';
        }
    }
    // The loop can overshoot by up to one word and its separator, so the text is cut to exactly
    // BLOCK bytes, possibly mid-word.
    return Bytes(text.begin(), text.begin() + BLOCK);
}

enum Content { RANDOM, IMAGE, TEXT };
const char* const CONTENT_NAMES[] = {"random", "image", "text"};

const Bytes& Input(int content)
{
    // Built once on first use and kept for the program's life; content indexes them in Content
    // order.
    static const Bytes blocks[] = {RandomBlock(), ImageBlock(), TextBlock()};
    return blocks[content];
}

std::string SizeLabel(size_t encoded)
{
    char label[48];
    // For example, 20480 encoded bytes give "20480 bytes (50.0%)".
    std::snprintf(label, sizeof label, "%zu bytes (%.1f%%)", encoded, 100.0 * double(encoded) / BLOCK);
    return label;
}

void EngineEncode(benchmark::State& state, int content)
{
    // Takes a copy of the input; the encoder writes into out, sized by MaxEncodedSize(BLOCK) and
    // reused on every iteration.
    Bytes in = Input(content);
    TAVRef<TAVLZEncoder> enc(TAVLZEncoder::Create());
    Bytes out(size_t(TAVLZEncoder::MaxEncodedSize(BLOCK)));
    enc->SetOutputBuffer(out.data(), int(out.size()));
    int n = 0;
    for (auto _ : state) {
        n = enc->EncodeDataBlock(in.data(), BLOCK, 3);
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    // Only the last iteration's result is checked and shown in the label.
    if (n <= 0) state.SkipWithError("encoding failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * BLOCK);
    state.SetLabel(SizeLabel(size_t(n)));
}

void PeerEncode(benchmark::State& state, int content)
{
    const Bytes& in = Input(content);
    Bytes gif;
    bool ok = true;
    for (auto _ : state) {
        ok = gifpeer::EncodeRow(in, gif);
        benchmark::DoNotOptimize(gif.data());
        benchmark::ClobberMemory();
    }
    if (!ok) state.SkipWithError("giflib encoding failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * BLOCK);
    // EncodeRow clears gif on each call, so the label gives one whole GIF file, its header and
    // 256-entry colour map included.
    state.SetLabel(SizeLabel(gif.size()));
}

void EngineDecode(benchmark::State& state, int content)
{
    Bytes in = Input(content);
    TAVRef<TAVLZEncoder> enc(TAVLZEncoder::Create());
    TAVRef<TAVLZDecoder> dec(TAVLZDecoder::Create());
    Bytes block(size_t(TAVLZEncoder::MaxEncodedSize(BLOCK)));
    enc->SetOutputBuffer(block.data(), int(block.size()));
    // The block is encoded once, before timing; a failed encode leaves it empty instead of giving
    // a negative size, and the check after the loop then reports it.
    block.resize(size_t(std::max(enc->EncodeDataBlock(in.data(), BLOCK, 3), 0)));
    Bytes out(BLOCK);
    dec->SetOutputBuffer(out.data(), BLOCK);
    int n = 0;
    for (auto _ : state) {
        n = dec->DecodeDataBlock(block.data(), int(block.size()), 3);
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    // The decoder writes into out on every pass, so comparing out with in after the loop checks
    // the last decode.
    if (n != BLOCK || out != in) state.SkipWithError("decoding did not give the input back");
    state.SetBytesProcessed(int64_t(state.iterations()) * BLOCK);
}

void PeerDecode(benchmark::State& state, int content)
{
    const Bytes& in = Input(content);
    Bytes gif;
    // Without a GIF there is nothing to decode, so the run stops before the timed loop.
    if (!gifpeer::EncodeRow(in, gif)) {
        state.SkipWithError("giflib encoding failed");
        return;
    }
    Bytes out(BLOCK);
    bool ok = true;
    for (auto _ : state) {
        ok = gifpeer::DecodeRow(gif, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    if (!ok || out != in) state.SkipWithError("giflib decoding did not give the input back");
    state.SetBytesProcessed(int64_t(state.iterations()) * BLOCK);
}

std::string Name(const char* direction, int content, const char* coder)
{
    // For example, Name("decode", IMAGE, "giflib") gives "LZ/decode/image/giflib"; main looks up
    // the medians by these same strings.
    return std::string("LZ/") + direction + "/" + CONTENT_NAMES[content] + "/" + coder;
}

void Register()
{
    // Registers 12 benchmarks: encode and decode for each coder and each content.
    for (int content : {RANDOM, IMAGE, TEXT}) {
        benchmark::RegisterBenchmark(Name("encode", content, "engine").c_str(), EngineEncode, content);
        benchmark::RegisterBenchmark(Name("encode", content, "giflib").c_str(), PeerEncode, content);
        benchmark::RegisterBenchmark(Name("decode", content, "engine").c_str(), EngineDecode, content);
        benchmark::RegisterBenchmark(Name("decode", content, "giflib").c_str(), PeerDecode, content);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (!tavbench::InitializePeerRun(argc, argv)) return 1;
    Register();

    tavbench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-16s %10s %8s\n", "block", "speed-up", "goal");
    for (const char* direction : {"encode", "decode"}) {
        for (int content : {RANDOM, IMAGE, TEXT}) {
            const double engine = reporter.Median(Name(direction, content, "engine"));
            const double peer = reporter.Median(Name(direction, content, "giflib"));
            // A row is printed only when both medians are positive.
            if (engine <= 0 || peer <= 0) continue;
            // For example, a giflib median of 3.0 against ours of 1.5 gives 2.00x, which meets the
            // 1.5x goal.
            const double speedUp = peer / engine;
            std::string what = std::string(direction) + " " + CONTENT_NAMES[content];
            std::printf("%-16s %9.2fx %7.1fx  %s\n", what.c_str(), speedUp, GOAL, speedUp >= GOAL ? "met" : "NOT MET");
        }
    }
    benchmark::Shutdown();
    return 0;
}
