/*
 * Tests the engine's buffer codec, which writes a method word and then either the raw bytes
 * (method 0) or a series of length-prefixed blocks closed by a zero word (methods 1 to 4). The
 * helpers encode into in-memory byte streams, split an encoded buffer back into its blocks, and
 * decode into a buffer one byte larger than needed so that writes past the end can be caught. The
 * tests cover where blocks are cut, round trips, where the stream is left, unknown methods,
 * damaged input, and the zlib form of methods 2 to 4.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <memory>

#include "CodecTestData.h"
#include "TAVByteStream.h"
#include "TAVDataCodec.h"
#include "TAVLZCodec.h"
#include "TAVRef.h"

using codectest::Bytes;

namespace {

// Checks the encoder's return value against expectResult and returns whatever was written, even
// when encoding fails.
Bytes EncodeToBytes(int method, Bytes data, int expectResult = 0)
{
    auto s = TAVOpenByteStream();
    EXPECT_EQ(TAVDataEncoder::EncodeDataToStream(s.get(), method, data.data(), int(data.size())), expectResult);
    return s->Bytes();
}

// Reads four bytes in host byte order; the literal byte lists in these tests, such as {5, 0, 0,
// 0}, assume a little-endian host.
int32_t WordAt(const Bytes& b, size_t at)
{
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

void PutWord(Bytes& b, int32_t v)
{
    unsigned char w[4];
    std::memcpy(w, &v, 4);
    b.insert(b.end(), w, w + 4);
}

// The blocks of an encoded buffer (methods 1..4), each as its encoded bytes.
std::vector<Bytes> Blocks(const Bytes& encoded)
{
    std::vector<Bytes> blocks;
    // Starts after the method word; each block is a length word and that many bytes, and a zero
    // length ends the walk. An empty input encodes to 8 bytes: the length read at offset 4 is 0,
    // so at + 4 = 8 equals the size.
    size_t at = 4;
    for (int32_t n; (n = WordAt(encoded, at)) != 0; at += 4 + size_t(n))
        blocks.emplace_back(encoded.begin() + long(at) + 4, encoded.begin() + long(at) + 4 + n);
    EXPECT_EQ(at + 4, encoded.size()) << "the end word closes the stream";
    return blocks;
}

int DecodeBytes(const Bytes& encoded, Bytes& out, size_t size)
{
    auto s = TAVOpenByteStream(encoded);
    // The decoder is told only size bytes, so out[size] stays 0 unless it writes past its buffer;
    // the damaged-stream test checks that byte.
    out.assign(size + 1, 0);
    return TAVDataDecoder::DecodeDataFromStream(s.get(), out.data(), int(size));
}

}  // namespace

TEST(DataCodec, RawMethodWritesTheBytesWithoutEndWord)
{
    Bytes encoded = EncodeToBytes(0, {1, 2, 3});
    // Method 0 writes the method word and then the bytes, with no length words.
    EXPECT_EQ(encoded, (Bytes{0, 0, 0, 0, 1, 2, 3}));
}

TEST(DataCodec, EmptyBufferGivesMethodAndEndWordOnly)
{
    EXPECT_EQ(EncodeToBytes(0, {}).size(), 4u);
    for (int method = 1; method <= 4; ++method) {
        Bytes encoded = EncodeToBytes(method, {});
        ASSERT_EQ(encoded.size(), 8u);
        EXPECT_EQ(WordAt(encoded, 0), method);
        EXPECT_EQ(WordAt(encoded, 4), 0);
    }
}

TEST(DataCodec, InputIsCutInto20480ByteBlocks)
{
    struct Case {
        size_t size;
        std::vector<int> blockInputs;
    };
    // 20481 bytes give one full block of 20480 and a second block of a single byte.
    for (const Case& c : {Case{20480, {20480}}, Case{20481, {20480, 1}}, Case{40960, {20480, 20480}}}) {
        SCOPED_TRACE(c.size);
        std::vector<Bytes> blocks = Blocks(EncodeToBytes(1, codectest::TextBytes(c.size)));
        ASSERT_EQ(blocks.size(), c.blockInputs.size());
        for (size_t i = 0; i < blocks.size(); ++i) {
            // Each block is an independent LZ block of the expected input length.
            Bytes out(20480);
            TAVRef<TAVLZDecoder> dec(TAVLZDecoder::Create());
            dec->SetOutputBuffer(out.data(), int(out.size()));
            // The decoder's result is the number of bytes decoded from the block.
            EXPECT_EQ(dec->DecodeDataBlock(blocks[i].data(), int(blocks[i].size()), 3), c.blockInputs[i]);
        }
    }
}

TEST(DataCodec, EveryMethodRoundTrips)
{
    struct Input {
        const char* name;
        Bytes data;
    };
    const Input inputs[] = {
        {"one byte", {7}},
        {"random 50000", codectest::RandomBytes(50000)},  // incompressible: blocks grow
        {"runs 50000", codectest::RunBytes(50000)},
        {"image 58240", codectest::ImageBytes(58240)},
    };
    for (int method = 0; method <= 4; ++method) {
        for (const Input& in : inputs) {
            SCOPED_TRACE(testing::Message() << "method " << method << ", " << in.name);
            Bytes encoded = EncodeToBytes(method, in.data);
            Bytes out;
            ASSERT_EQ(DecodeBytes(encoded, out, in.data.size()), 0);
            // Drops the guard byte before comparing.
            out.resize(in.data.size());
            EXPECT_EQ(out, in.data);
        }
    }
}

TEST(DataCodec, DecoderLeavesTheStreamAfterTheEncodedData)
{
    // Loaders read further fields after an encoded buffer.
    for (int method = 0; method <= 4; ++method) {
        SCOPED_TRACE(method);
        Bytes data = codectest::TextBytes(25000);
        Bytes encoded = EncodeToBytes(method, data);
        // Three leading bytes and a trailing word around the encoded data; after seeking past the
        // three, the decoder must use exactly the encoded bytes, end word included, so that the
        // next ReadInt returns the trailing word.
        Bytes stream{9, 9, 9};
        stream.insert(stream.end(), encoded.begin(), encoded.end());
        PutWord(stream, 0x12345678);
        auto s = TAVOpenByteStream(stream);
        s->Seek(3, 0);
        Bytes out(data.size());
        ASSERT_EQ(TAVDataDecoder::DecodeDataFromStream(s.get(), out.data(), int(out.size())), 0);
        EXPECT_EQ(out, data);
        EXPECT_EQ(s->ReadInt(), 0x12345678);
    }
}

TEST(DataCodec, UnknownMethodsFail)
{
    Bytes encoded = EncodeToBytes(5, {1, 2, 3}, -1);
    EXPECT_EQ(encoded, (Bytes{5, 0, 0, 0}));  // only the method word was written
    Bytes out;
    Bytes stream{5, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(DecodeBytes(stream, out, 3), -1);
    // A method word of all ones, -1, is rejected as well.
    EXPECT_EQ(DecodeBytes(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, out, 3), -1);
}

TEST(DataCodec, DecoderRejectsDamagedStreams)
{
    Bytes data = codectest::TextBytes(30000);
    Bytes lz = EncodeToBytes(1, data);
    Bytes zip = EncodeToBytes(2, data);

    // Overwrites the first block's length word, which sits right after the method word.
    auto withFirstLength = [](Bytes b, int32_t n) {
        std::memcpy(b.data() + 4, &n, 4);
        return b;
    };
    Bytes corruptBlock = zip;
    // Offset 20 lies inside the first deflate block, whose data starts at offset 8.
    corruptBlock[20] ^= 0xFF;
    Bytes rawTruncated = EncodeToBytes(0, data);
    rawTruncated.resize(rawTruncated.size() - 1);

    struct Case {
        const char* name;
        Bytes stream;
        size_t size;
    };
    const Case cases[] = {
        {"empty stream", {}, data.size()},
        {"no end word", Bytes(lz.begin(), lz.end() - 4), data.size()},
        {"truncated block", Bytes(lz.begin(), lz.begin() + 100), data.size()},
        {"negative block length", withFirstLength(lz, -5), data.size()},
        {"block longer than the stream", withFirstLength(lz, 0x7FFFFFF0), data.size()},
        {"corrupt deflate block", corruptBlock, data.size()},
        {"raw bytes missing", rawTruncated, data.size()},
        {"more decoded bytes than room (LZ)", lz, data.size() - 1},
        {"more decoded bytes than room (deflate)", zip, data.size() - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out;
        EXPECT_EQ(DecodeBytes(c.stream, out, c.size), -1);
        EXPECT_EQ(out[c.size], 0) << "wrote past the buffer";
    }
}

TEST(DataCodec, BlockCoderFactoriesCoverMethodsOneToFour)
{
    // Starts at -1 and ends at 5 so that both sides of the valid range 1 to 4 are checked.
    for (int method = -1; method <= 5; ++method) {
        SCOPED_TRACE(method);
        TAVBlockEncoder* enc = TAVDataEncoder::CreateBlockEncoder(method);
        TAVBlockDecoder* dec = TAVDataDecoder::CreateBlockDecoder(method);
        bool known = method >= 1 && method <= 4;
        EXPECT_EQ(enc != nullptr, known);
        EXPECT_EQ(dec != nullptr, known);
        if (enc) enc->Release();
        if (dec) dec->Release();
    }
}

TEST(DataCodec, DeflateBlocksAreZlibStreams)
{
    // Each block of methods 2..4 inflates with zlib's own uncompress, whatever decoder
    // reads it.
    Bytes data = codectest::ImageBytes(50000);
    for (int method = 2; method <= 4; ++method) {
        SCOPED_TRACE(method);
        Bytes joined;
        for (const Bytes& block : Blocks(EncodeToBytes(method, data))) {
            Bytes out(20480);
            uLongf outLength = uLongf(out.size());
            // 20480 bytes of room is enough because no block holds more input than that.
            ASSERT_EQ(uncompress(out.data(), &outLength, block.data(), uLong(block.size())), Z_OK);
            joined.insert(joined.end(), out.begin(), out.begin() + long(outLength));
        }
        EXPECT_EQ(joined, data);
    }
}
