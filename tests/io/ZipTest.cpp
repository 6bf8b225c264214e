/*
 * Checks TAVZip. ZipData and UnzipData take the output capacity through a length pointer, write
 * back the length actually produced, and return zlib status codes. TAVZipEncoder and TAVZipDecoder
 * work on blocks: each needs SetOutputBuffer first, takes a settable level, and returns the byte
 * count or -1. A local inflate helper built on zlib's streaming API checks the output
 * independently of TAVZip's own decoder.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <memory>

#include "CodecTestData.h"
#include "TAVRef.h"
#include "TAVZip.h"

using codectest::Bytes;

namespace {

// Inflates with zlib's streaming interface, independently of TAVZip::UnzipData.
Bytes Inflate(const Bytes& z, size_t expected)
{
    // One spare byte of room means a stream that inflates to more than expected leaves a longer
    // result, and the comparison then fails, instead of output stopping at the expected size.
    Bytes out(expected + 1);
    z_stream s{};
    EXPECT_EQ(inflateInit(&s), Z_OK);
    s.next_in = const_cast<Bytef*>(z.data());
    s.avail_in = uInt(z.size());
    s.next_out = out.data();
    s.avail_out = uInt(out.size());
    // All input and output room are given up front, so one Z_FINISH call must reach the end of the
    // stream.
    EXPECT_EQ(inflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    inflateEnd(&s);
    return out;
}

}  // namespace

TEST(Zip, ZipDataMakesStandardZlibStreams)
{
    Bytes data = codectest::TextBytes(30000);
    for (int level : {0, 2, 6, 9}) {
        SCOPED_TRACE(level);
        // compressBound gives zlib's worst-case size, so no level can run out of room. zLength
        // carries the capacity in and the compressed length out.
        Bytes z(compressBound(uLong(data.size())));
        uint32_t zLength = uint32_t(z.size());
        ASSERT_EQ(TAVZip::ZipData(z.data(), &zLength, data.data(), uint32_t(data.size()), level), 0);
        z.resize(zLength);
        EXPECT_EQ(Inflate(z, data.size()), data);

        Bytes back(data.size());
        uint32_t backLength = uint32_t(back.size());
        ASSERT_EQ(TAVZip::UnzipData(back.data(), &backLength, z.data(), zLength), 0);
        // UnzipData overwrites the capacity with the number of bytes it produced.
        EXPECT_EQ(backLength, data.size());
        EXPECT_EQ(back, data);
    }
}

TEST(Zip, ReportsZlibStatus)
{
    Bytes data = codectest::RandomBytes(1000);
    Bytes z(2000);
    // Ten bytes cannot hold 1000 random bytes compressed, so zlib's buffer error comes back
    // unchanged.
    uint32_t zLength = 10;
    EXPECT_EQ(TAVZip::ZipData(z.data(), &zLength, data.data(), 1000, 6), Z_BUF_ERROR);
    zLength = 2000;
    // Level 10 is outside zlib's 0–9 range. This call and the next leave zLength as the real
    // compressed size for the decoding checks.
    EXPECT_EQ(TAVZip::ZipData(z.data(), &zLength, data.data(), 1000, 10), Z_STREAM_ERROR);
    ASSERT_EQ(TAVZip::ZipData(z.data(), &zLength, data.data(), 1000, 6), Z_OK);

    Bytes back(1000);
    // The capacity is one byte short of the original 1000, which gives a buffer error rather than
    // truncated data.
    uint32_t backLength = 999;
    EXPECT_EQ(TAVZip::UnzipData(back.data(), &backLength, z.data(), zLength), Z_BUF_ERROR);
    Bytes corrupt(z.begin(), z.begin() + zLength);
    corrupt[0] ^= 0xFF;  // damages the zlib header
    backLength = 1000;
    EXPECT_EQ(TAVZip::UnzipData(back.data(), &backLength, corrupt.data(), zLength), Z_DATA_ERROR);
}

TEST(Zip, BlockCodersRoundTripAndHonourTheirLevel)
{
    Bytes data = codectest::ImageBytes(20480);
    TAVRef<TAVZipEncoder> enc(TAVZipEncoder::Create());
    TAVRef<TAVZipDecoder> dec(TAVZipDecoder::Create());
    // A new encoder starts at level 6.
    EXPECT_EQ(enc->GetLevel(), 6);
    // The second zlib header byte records the compression level class.
    for (auto [level, flags] : {std::pair{2, 0x5E}, {6, 0x9C}, {9, 0xDA}}) {
        SCOPED_TRACE(level);
        enc->SetLevel(level);
        Bytes block(40960);
        enc->SetOutputBuffer(block.data(), int(block.size()));
        // The return value is the number of compressed bytes written into the block buffer.
        int n = enc->EncodeDataBlock(data.data(), int(data.size()), 3);
        ASSERT_GT(n, 0);
        EXPECT_EQ(block[1], flags);

        Bytes out(20480);
        dec->SetOutputBuffer(out.data(), int(out.size()));
        // Decoding returns the decompressed byte count, here the full 20480.
        EXPECT_EQ(dec->DecodeDataBlock(block.data(), n, 3), 20480);
        EXPECT_EQ(out, data);
    }
}

TEST(Zip, BlockCodersFailInsteadOfProducingBadBlocks)
{
    // Incompressible data grows under deflate: it does not fit a capacity equal to its size.
    Bytes data = codectest::RandomBytes(20480);
    TAVRef<TAVZipEncoder> enc(TAVZipEncoder::Create());
    Bytes block(20480);
    enc->SetOutputBuffer(block.data(), int(block.size()));
    // When the output does not fit the capacity, the encoder returns -1 rather than a partial
    // block.
    EXPECT_EQ(enc->EncodeDataBlock(data.data(), int(data.size()), 3), -1);

    block.resize(compressBound(20480));
    enc->SetOutputBuffer(block.data(), int(block.size()));
    int n = enc->EncodeDataBlock(data.data(), int(data.size()), 3);
    // With worst-case room, the block is larger than the random input.
    ASSERT_GT(n, 20480);

    TAVRef<TAVZipDecoder> dec(TAVZipDecoder::Create());
    Bytes out(20479);
    dec->SetOutputBuffer(out.data(), int(out.size()));
    EXPECT_EQ(dec->DecodeDataBlock(block.data(), n, 3), -1);  // output larger than capacity
    // A byte in the middle of the block is flipped, and the output is restored to full size so
    // that only the damage can make decoding fail.
    block[n / 2] ^= 0x55;
    out.resize(20480);
    dec->SetOutputBuffer(out.data(), int(out.size()));
    EXPECT_EQ(dec->DecodeDataBlock(block.data(), n, 3), -1);  // corrupt (checksum)
}

TEST(Zip, CodersWithoutOutputBufferFail)
{
    Bytes data{1, 2, 3};
    TAVRef<TAVZipEncoder> enc(TAVZipEncoder::Create());
    TAVRef<TAVZipDecoder> dec(TAVZipDecoder::Create());
    // SetOutputBuffer was never called, so both coders refuse.
    EXPECT_EQ(enc->EncodeDataBlock(data.data(), 3, 3), -1);
    EXPECT_EQ(dec->DecodeDataBlock(data.data(), 3, 3), -1);
}
