#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "CodecTestData.h"
#include "TAVLZCodec.h"
#include "TAVRef.h"

using codectest::Bytes;

namespace {

constexpr int CLEAR = 256;
constexpr int END = 257;

using Encoder = TAVRef<TAVLZEncoder>;
using Decoder = TAVRef<TAVLZDecoder>;

Bytes Encode(const Bytes& in)
{
    Encoder enc(TAVLZEncoder::Create());
    Bytes out(size_t(TAVLZEncoder::MaxEncodedSize(int(in.size()))));
    enc->SetOutputBuffer(out.data(), int(out.size()));
    int n = enc->EncodeDataBlock(const_cast<unsigned char*>(in.data()), int(in.size()), 3);
    EXPECT_GT(n, 0);
    out.resize(size_t(std::max(n, 0)));
    return out;
}

// Decodes into a buffer of `capacity` bytes; returns the decoder's result.
int Decode(Bytes block, Bytes& out, size_t capacity)
{
    Decoder dec(TAVLZDecoder::Create());
    out.assign(capacity + 1, 0);  // never empty, so the buffer pointer is never null
    dec->SetOutputBuffer(out.data(), int(capacity));
    int n = dec->DecodeDataBlock(block.data(), int(block.size()), 3);
    if (n >= 0) out.resize(size_t(n));
    return n;
}

// Code width of the k-th code after the start of a block or a CLEAR: every code but the
// first adds a string, so the widths change after fixed numbers of codes.
int WidthOfCode(int k)
{
    return k < 255 ? 9 : k < 767 ? 10 : k < 1791 ? 11 : 12;
}

// Splits a block into its codes (up to and including END) by that schedule, without
// looking at what the codes mean.
std::vector<int> Codes(const Bytes& block)
{
    std::vector<int> codes;
    size_t bit = 8;  // after the root byte
    int k = 0;
    for (;;) {
        int width = WidthOfCode(k);
        if (bit + size_t(width) > block.size() * 8) {
            ADD_FAILURE() << "block ends without END";
            return codes;
        }
        int code = 0;
        for (int i = 0; i < width; ++i, ++bit) code |= ((block[bit / 8] >> (bit % 8)) & 1) << i;
        codes.push_back(code);
        if (code == END) return codes;
        k = code == CLEAR ? 0 : k + 1;
    }
}

// Packs codes of the given widths, LSB first, after the root byte 8.
Bytes Pack(const std::vector<std::pair<int, int>>& codeWidths)
{
    Bytes out{8};
    uint32_t acc = 0;
    int bits = 0;
    for (auto [code, width] : codeWidths) {
        acc |= uint32_t(code) << bits;
        bits += width;
        for (; bits >= 8; bits -= 8, acc >>= 8) out.push_back(uint8_t(acc));
    }
    if (bits > 0) out.push_back(uint8_t(acc));
    return out;
}

// `n` literal codes of byte 'a' with the widths a valid block would use, then `last`.
Bytes Literals(int n, int last)
{
    std::vector<std::pair<int, int>> codes;
    for (int k = 0; k < n; ++k) codes.push_back({'a', WidthOfCode(k)});
    codes.push_back({last, WidthOfCode(n)});
    return Pack(codes);
}

// The encoder's rules written plainly, with an ordered map as the dictionary: the codes
// and widths a block must hold. A dictionary that misses a string it holds still makes
// blocks that decode, only different ones, so round trips alone would not notice.
std::vector<std::pair<int, int>> ModelCodes(const Bytes& in)
{
    std::map<std::pair<int, int>, int> dictionary;
    std::vector<std::pair<int, int>> codes;
    int next = 258, width = 9, limit = 512, prefix = -1;
    for (int c : in) {
        if (prefix < 0) {
            prefix = c;
        } else if (auto it = dictionary.find({prefix, c}); it != dictionary.end()) {
            prefix = it->second;
        } else {
            dictionary[{prefix, c}] = next++;
            codes.push_back({prefix, width});
            prefix = c;
        }
        if (next > limit) {
            if (width < 12) {
                ++width;
                limit = width == 12 ? 4095 : limit * 2;
            } else {
                codes.push_back({prefix, 12});
                codes.push_back({CLEAR, 12});
                dictionary.clear();
                next = 258, width = 9, limit = 512, prefix = -1;
            }
        }
    }
    if (prefix >= 0) {
        codes.push_back({prefix, width});
        if (next == limit && width < 12) ++width;  // END at the width the decoder reads
    }
    codes.push_back({END, width});
    return codes;
}

}  // namespace

TEST(LZCodec, EncoderFollowsAPlainModelOfTheFormat)
{
    struct Case {
        const char* name;
        Bytes data;
    };
    const Case cases[] = {
        {"random 20480", codectest::RandomBytes(20480, 9)},  // several CLEARs
        {"runs 40960", codectest::RunBytes(40960)},
        {"text 40960", codectest::TextBytes(40960, 8)},
        {"image 58240", codectest::ImageBytes(208 * 280)},
        {"zeros 100000", Bytes(100000, 0)},
        {"every pair of bytes", [] {
             Bytes b;
             for (int i = 0; i < 65536; ++i) b.insert(b.end(), {uint8_t(i >> 8), uint8_t(i)});
             return b;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Encode(c.data), Pack(ModelCodes(c.data)));
    }
}

TEST(LZCodec, EncodesTheBlockLayoutBitForBit)
{
    // Root byte 8, then 97 ('a'), 258 ("aa"), END in 9 bits each, least significant first.
    EXPECT_EQ(Encode({'a', 'a', 'a'}), (Bytes{0x08, 0x61, 0x04, 0x06, 0x04}));
    // A single byte: its code and END.
    EXPECT_EQ(Encode({0xFF}), Pack({{0xFF, 9}, {END, 9}}));
}

TEST(LZCodec, RoundTripsEveryKindOfInput)
{
    struct Case {
        const char* name;
        Bytes data;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {42}},
        {"kwkwk chain", Bytes(1000, 'x')},
        {"random 20480", codectest::RandomBytes(20480)},
        {"random 40960", codectest::RandomBytes(40960, 7)},
        {"runs 40960", codectest::RunBytes(40960)},
        {"text 40960", codectest::TextBytes(40960)},
        {"image 58240", codectest::ImageBytes(208 * 280)},
        {"zeros 100000", Bytes(100000, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes block = Encode(c.data);
        EXPECT_LE(block.size(), size_t(TAVLZEncoder::MaxEncodedSize(int(c.data.size()))));
        Bytes out;
        ASSERT_EQ(Decode(block, out, c.data.size()), int(c.data.size()));
        EXPECT_EQ(out, c.data);
    }
}

TEST(LZCodec, EveryBlockLengthRoundTrips)
{
    // Covers blocks ending just as the decoder's last string takes code 511, 1023 or
    // 2047, after which it reads END one bit wider than the codes before it.
    Bytes data = codectest::RandomBytes(3200, 4);
    Encoder enc(TAVLZEncoder::Create());
    Decoder dec(TAVLZDecoder::Create());
    Bytes block(size_t(TAVLZEncoder::MaxEncodedSize(int(data.size()))));
    Bytes out(data.size());
    enc->SetOutputBuffer(block.data(), int(block.size()));
    dec->SetOutputBuffer(out.data(), int(out.size()));
    for (int length = 1; length <= int(data.size()); ++length) {
        int n = enc->EncodeDataBlock(data.data(), length, 3);
        ASSERT_EQ(dec->DecodeDataBlock(block.data(), n, 3), length) << "length " << length;
        ASSERT_TRUE(std::equal(out.begin(), out.begin() + length, data.begin())) << "length " << length;
        // END is written at the width the decoder reads it with, padding included.
        std::vector<int> codes = Codes(Bytes(block.begin(), block.begin() + n));
        ASSERT_EQ(codes.back(), END) << "length " << length;
    }
}

TEST(LZCodec, DecoderAcceptsEndAtTheWidthBeforeAWidthChange)
{
    // After 255 codes the decoder reads 10 bits; an END written in 9 bits is completed
    // by zero padding, whether or not the padding is in the block.
    std::vector<std::pair<int, int>> codes(255, {'a', 9});
    for (int endWidth : {9, 10}) {
        SCOPED_TRACE(endWidth);
        auto all = codes;
        all.push_back({END, endWidth});
        Bytes block = Pack(all);
        EXPECT_EQ(block.size(), endWidth == 9 ? 289u : 290u);  // 9-bit END ends on a byte boundary
        Bytes out;
        EXPECT_EQ(Decode(block, out, 300), 255);
    }
    // Padding completes only END: a data code cut short is still an error.
    Bytes cut = Pack({{'a', 9}, {'b', 9}});
    cut.pop_back();
    Bytes out;
    EXPECT_EQ(Decode(cut, out, 300), -1);
}

TEST(LZCodec, LongBlocksClearTheDictionaryWhenCode4095IsTaken)
{
    Bytes data = codectest::RandomBytes(20480);
    std::vector<int> codes = Codes(Encode(data));
    ASSERT_GT(codes.size(), 3840u);
    // Codes 0..3837 assign 258..4095, code 3838 completes the decoder's last string.
    EXPECT_EQ(codes[3839], CLEAR);
    EXPECT_EQ(std::count(codes.begin(), codes.begin() + 3839, CLEAR), 0);
    EXPECT_GE(std::count(codes.begin(), codes.end(), CLEAR), 3);
    EXPECT_EQ(codes.back(), END);
    for (int code : codes) EXPECT_LE(code, 4095);
}

TEST(LZCodec, BlockEndingRightAfterAClearStillDecodes)
{
    // Find the shortest input whose last byte fills the dictionary: that block ends
    // with CLEAR and END and has no string pending.
    Bytes data = codectest::RandomBytes(20480, 11);
    auto clears = [&](size_t n) {
        std::vector<int> codes = Codes(Encode(Bytes(data.begin(), data.begin() + long(n))));
        return std::count(codes.begin(), codes.end(), CLEAR);
    };
    size_t lo = 1, hi = data.size();
    ASSERT_GT(clears(hi), 0);
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (clears(mid) > 0) hi = mid;
        else lo = mid + 1;
    }
    Bytes input(data.begin(), data.begin() + long(lo));
    Bytes block = Encode(input);
    std::vector<int> codes = Codes(block);
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[codes.size() - 2], CLEAR);
    Bytes out;
    ASSERT_EQ(Decode(block, out, input.size()), int(input.size()));
    EXPECT_EQ(out, input);
}

TEST(LZCodec, EveryBlockStartsFromAnEmptyDictionary)
{
    Bytes first = codectest::TextBytes(5000, 5);
    Bytes second = codectest::TextBytes(5000, 6);
    Encoder enc(TAVLZEncoder::Create());
    Bytes out(20000);
    enc->SetOutputBuffer(out.data(), int(out.size()));
    enc->EncodeDataBlock(first.data(), int(first.size()), 3);
    int n = enc->EncodeDataBlock(second.data(), int(second.size()), 3);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + n), Encode(second));
}

TEST(LZCodec, DecodingStopsAtEndAndIgnoresTrailingBytes)
{
    Bytes block = Encode({'a', 'a', 'a'});
    block.insert(block.end(), {0xDE, 0xAD, 0xBE, 0xEF});
    Bytes out;
    ASSERT_EQ(Decode(block, out, 16), 3);
    EXPECT_EQ(out, (Bytes{'a', 'a', 'a'}));
}

TEST(LZCodec, DecoderAcceptsAFullDictionaryAndRejectsOneMore)
{
    // 3839 codes fill codes 258..4095 exactly; a further string has no code left.
    Bytes out;
    EXPECT_EQ(Decode(Literals(3839, END), out, 5000), 3839);
    EXPECT_EQ(Decode(Literals(3840, END), out, 5000), -1);
    EXPECT_EQ(Decode(Literals(3839, CLEAR), out, 5000), -1);  // ends without END
}

TEST(LZCodec, DecoderRejectsDamagedBlocks)
{
    Bytes good = Encode(codectest::TextBytes(3000));
    Bytes truncated(good.begin(), good.end() - 2);
    Bytes badRoot = good;
    badRoot[0] = 7;
    struct Case {
        const char* name;
        Bytes block;
    };
    const Case cases[] = {
        {"empty", {}},
        {"root byte only", {8}},
        {"wrong root width", badRoot},
        {"truncated before END", truncated},
        {"first code is the next free code", Pack({{258, 9}, {END, 9}})},
        {"code above the next free code", Pack({{'a', 9}, {300, 9}, {END, 9}})},
        {"undefined code after CLEAR", Pack({{'a', 9}, {'b', 9}, {CLEAR, 9}, {259, 9}, {END, 9}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out;
        EXPECT_EQ(Decode(c.block, out, 10000), -1);
    }
}

TEST(LZCodec, DecoderNeverWritesPastItsCapacity)
{
    Bytes data = codectest::RunBytes(5000);
    Bytes block = Encode(data);
    // The output sits inside a larger buffer whose tail must stay untouched.
    for (int capacity : {0, 1, 96, 97, 4999}) {
        SCOPED_TRACE(capacity);
        Bytes buffer(6000, 0xCC);
        Decoder dec(TAVLZDecoder::Create());
        dec->SetOutputBuffer(buffer.data(), capacity);
        EXPECT_EQ(dec->DecodeDataBlock(block.data(), int(block.size()), 3), -1);
        EXPECT_TRUE(std::all_of(buffer.begin() + capacity, buffer.end(), [](unsigned char b) { return b == 0xCC; }));
    }
}

TEST(LZCodec, EncoderNeverWritesPastItsCapacity)
{
    Bytes data = codectest::RandomBytes(4000);
    int needed = int(Encode(data).size());
    Bytes buffer(size_t(needed) + 64, 0xCC);
    Encoder enc(TAVLZEncoder::Create());
    enc->SetOutputBuffer(buffer.data(), needed - 1);
    EXPECT_EQ(enc->EncodeDataBlock(data.data(), int(data.size()), 3), -1);
    EXPECT_TRUE(std::all_of(buffer.begin() + needed - 1, buffer.end(), [](unsigned char b) { return b == 0xCC; }));
    enc->SetOutputBuffer(buffer.data(), needed);
    EXPECT_EQ(enc->EncodeDataBlock(data.data(), int(data.size()), 3), needed);
}

TEST(LZCodec, CodersWithoutOutputBufferFail)
{
    Bytes in{1, 2, 3};
    Encoder enc(TAVLZEncoder::Create());
    Decoder dec(TAVLZDecoder::Create());
    EXPECT_EQ(enc->EncodeDataBlock(in.data(), 3, 3), -1);
    Bytes block = Encode(in);
    EXPECT_EQ(dec->DecodeDataBlock(block.data(), int(block.size()), 3), -1);
}
