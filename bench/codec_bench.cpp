// Throughput of the block coders on 40960-byte blocks (the packer's block size) of three
// kinds of content: random bytes, an 8-bit picture and text.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "TAVLZCodec.h"
#include "TAVRef.h"
#include "TAVZip.h"

namespace {

using Bytes = std::vector<unsigned char>;
// Every benchmark's input is exactly this many bytes, and throughput is counted per block.
constexpr int BLOCK = 40960;

// The values run 0 to 2 in this order and reach the benchmarks as state.range(0).
enum Content { RANDOM, IMAGE, TEXT };

Bytes MakeBlock(int content)
{
    // A fixed seed makes each content kind give the same block on every call, so Decode works on
    // the bytes Encode measures.
    std::mt19937 rng(7);
    Bytes b(BLOCK);
    if (content == RANDOM) {
        for (auto& x : b) x = uint8_t(rng());
    } else if (content == IMAGE) {
        // Gradients with sparse noise, rows of 208 pixels.
        for (int i = 0; i < BLOCK; ++i) b[size_t(i)] = uint8_t((i % 208) / 8 + (i / 208) / 16 + (rng() % 4 == 0));
    } else {
        // Eight fixed words are picked at random and appended until the text holds at least BLOCK
        // bytes, then it is cut to exactly BLOCK.
        static const char* words[] = {"Game\\Title=", "Vell", " level ", "score", "\r\n", "<Sound>", "0x1F", "name"};
        std::string text;
        while (text.size() < size_t(BLOCK)) text += words[rng() % 8];
        b.assign(text.begin(), text.begin() + BLOCK);
    }
    return b;
}

// Any value other than RANDOM or IMAGE is labelled text.
const char* ContentName(int content)
{
    return content == RANDOM ? "random" : content == IMAGE ? "image" : "text";
}

template <typename Enc>
Bytes EncodeOnce(Enc* enc, Bytes& in)
{
    Bytes out(size_t(TAVLZEncoder::MaxEncodedSize(BLOCK)));
    enc->SetOutputBuffer(out.data(), int(out.size()));
    // The vector shrinks to the length the encoder returns, so the decoder is given only the
    // encoded bytes.
    out.resize(size_t(enc->EncodeDataBlock(in.data(), int(in.size()), 3)));
    return out;
}

template <typename Enc>
void Encode(benchmark::State& state, Enc* rawEnc)
{
    TAVRef<Enc> enc(rawEnc);
    Bytes in = MakeBlock(int(state.range(0)));
    Bytes out(size_t(TAVLZEncoder::MaxEncodedSize(BLOCK)));
    // The output buffer is set once, and every iteration encodes the same block into it.
    enc->SetOutputBuffer(out.data(), int(out.size()));
    // n keeps the size of the last encoding, which the label turns into a ratio: 20480 bytes give
    // 0.500000, cut to 0.500.
    int n = 0;
    for (auto _ : state) {
        n = enc->EncodeDataBlock(in.data(), BLOCK, 3);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * BLOCK);
    state.SetLabel(std::string(ContentName(int(state.range(0)))) + ", ratio " +
                   std::to_string(double(n) / BLOCK).substr(0, 5));
}

template <typename Enc, typename Dec>
void Decode(benchmark::State& state, Enc* rawEnc, Dec* rawDec)
{
    TAVRef<Enc> enc(rawEnc);
    TAVRef<Dec> dec(rawDec);
    Bytes in = MakeBlock(int(state.range(0)));
    // Encoding happens once, before the timed loop, so only decoding is measured.
    Bytes block = EncodeOnce(enc.get(), in);
    Bytes out(BLOCK);
    dec->SetOutputBuffer(out.data(), BLOCK);
    for (auto _ : state) {
        int n = dec->DecodeDataBlock(block.data(), int(block.size()), 3);
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * BLOCK);
    state.SetLabel(ContentName(int(state.range(0))));
}

void BM_LZEncode(benchmark::State& state)
{
    Encode(state, TAVLZEncoder::Create());
}
void BM_LZDecode(benchmark::State& state)
{
    Decode(state, TAVLZEncoder::Create(), TAVLZDecoder::Create());
}
void BM_DeflateEncode(benchmark::State& state)
{
    Encode(state, TAVZipEncoder::Create());
}
void BM_DeflateDecode(benchmark::State& state)
{
    Decode(state, TAVZipEncoder::Create(), TAVZipDecoder::Create());
}

}  // namespace

// DenseRange(RANDOM, TEXT) registers arguments 0, 1 and 2, one run per content kind.
BENCHMARK(BM_LZEncode)->DenseRange(RANDOM, TEXT);
BENCHMARK(BM_LZDecode)->DenseRange(RANDOM, TEXT);
BENCHMARK(BM_DeflateEncode)->DenseRange(RANDOM, TEXT);
BENCHMARK(BM_DeflateDecode)->DenseRange(RANDOM, TEXT);
