// Packed single files: round trips with every method, the block layout, and damaged input.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "PackageFixtures.h"
#include "TAVDataCodec.h"
#include "TAVFilePacker.h"
#include "TAVRef.h"
#include "TAVZip.h"
#include "TestSupport.h"

namespace {

using tavtest::Bytes;
using tavtest::RawBytes;

// Half repetitive text, half random bytes, so that both kinds of block occur.
std::string SampleContent(size_t size)
{
    // Alternates 3000-byte stretches: when i/3000 is even the byte comes from the 20-byte phrase
    // cycled by i % 20, and when it is odd it is a random byte; 5000 bytes give 3000 text bytes,
    // then 2000 random ones.
    std::string s(size, 0);
    // Seeding with the size makes each size reproducible while keeping different sizes from
    // sharing their random stretches.
    std::mt19937 rng(size_t(7) + size);
    for (size_t i = 0; i < size; ++i)
        s[i] = (i / 3000) % 2 ? char(rng()) : "the quick brown fox "[i % 20];
    return s;
}

TAVString U(const std::u16string& s)
{
    return TAVString(s.c_str());
}

TEST(FilePackerTest, FilesRoundTripWithEveryMethod)
{
    tavtest::TempDir dir;
    // The sizes cover an empty file, a single byte, exactly one block, one block plus a 1-byte
    // block, and 100000 bytes, which need three blocks.
    for (size_t size : {0, 1, 40960, 40961, 100000}) {
        std::string content = SampleContent(size);
        dir.Write("src.bin", content);
        // Methods 1 to 4 must all be accepted; packed.bin and out.bin are overwritten on each
        // pass, so each check sees only the current size and method.
        for (int method = 1; method <= 4; ++method) {
            ASSERT_EQ(TAVFilePacker::PackFileToFile(U(dir.U16("src.bin")), U(dir.U16("packed.bin")), method), 0)
                << size << " bytes, method " << method;
            ASSERT_EQ(TAVFilePacker::UnpackFileFromFile(U(dir.U16("packed.bin")), U(dir.U16("out.bin"))), 0)
                << size << " bytes, method " << method;
            EXPECT_EQ(dir.Read("out.bin"), content) << size << " bytes, method " << method;
        }
    }
}

// Random bytes do not compress: the deflate blocks come out a little larger than their
// 40960 source bytes and must still be written whole.
TEST(FilePackerTest, IncompressibleBlocksRoundTrip)
{
    tavtest::TempDir dir;
    // Two full blocks of noise, so both blocks take the path where the encoded data is larger than
    // the source.
    std::string content(2 * TAVFilePacker::BLOCK_SIZE, 0);
    std::mt19937 rng(99);
    for (char& c : content) c = char(rng());
    dir.Write("noise.bin", content);
    for (int method = 1; method <= 4; ++method) {
        ASSERT_EQ(TAVFilePacker::PackFileToFile(U(dir.U16("noise.bin")), U(dir.U16("p.bin")), method), 0) << method;
        ASSERT_EQ(TAVFilePacker::UnpackFileFromFile(U(dir.U16("p.bin")), U(dir.U16("o.bin"))), 0) << method;
        EXPECT_EQ(dir.Read("o.bin"), content) << method;
    }
}

TEST(FilePackerTest, A100000ByteFileIsThreeBlocksAndAnEndWord)
{
    tavtest::TempDir dir;
    dir.Write("src.bin", SampleContent(100000));
    TAVByteStreamHandle out = TAVOpenByteStream();
    ASSERT_EQ(TAVFilePacker::PackFileToStream(U(dir.U16("src.bin")), out.get(), TAVCODEC_LZ), 0);

    // Layout: a method word, the source size, then for each block a length word followed by that
    // many encoded bytes, and finally a zero word.
    out->Seek(0, 0);
    EXPECT_EQ(out->ReadInt(), TAVCODEC_LZ);
    EXPECT_EQ(out->ReadInt(), 100000);
    TAVRef<TAVBlockDecoder> decoder(TAVDataDecoder::CreateBlockDecoder(TAVCODEC_LZ));
    std::vector<int> decodedSizes;
    Bytes decoded(TAVFilePacker::BLOCK_SIZE);
    // The loop stops at the zero end word; a block length of n means exactly n encoded bytes
    // follow it.
    for (int n; (n = out->ReadInt()) != 0;) {
        Bytes block(static_cast<size_t>(n));
        ASSERT_EQ(out->Read(block.data(), 1, n), n);
        // The output buffer is set again before every block and holds exactly one source block.
        decoder->SetOutputBuffer(decoded.data(), int(decoded.size()));
        decodedSizes.push_back(decoder->DecodeDataBlock(block.data(), n, 3));
    }
    // 100000 - 2 * 40960 = 18080, so the last block holds the remainder.
    EXPECT_EQ(decodedSizes, (std::vector<int>{40960, 40960, 18080}));
    char extra;
    EXPECT_EQ(out->Read(&extra, 1, 1), 0);  // nothing after the end word
}

TEST(FilePackerTest, UnknownMethodsFailAfterTheHeaderWords)
{
    tavtest::TempDir dir;
    dir.Write("src.bin", "some bytes");
    for (int method : {0, 5, -1}) {
        TAVByteStreamHandle out = TAVOpenByteStream();
        // The method word and the size word (10, the length of "some bytes") are written before
        // the method is rejected, so the stream holds exactly those two words.
        EXPECT_EQ(TAVFilePacker::PackFileToStream(U(dir.U16("src.bin")), out.get(), method), -1) << method;
        RawBytes header;
        header.Int(method);
        header.Int(10);
        EXPECT_EQ(out->Bytes(), header.bytes) << method;
    }
}

TEST(FilePackerTest, AMissingSourceCreatesNothing)
{
    tavtest::TempDir dir;
    // With the source missing, neither packing nor unpacking may leave an output file behind.
    EXPECT_EQ(TAVFilePacker::PackFileToFile(U(dir.U16("absent.bin")), U(dir.U16("out.bin")), 2), -1);
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.bin")));
    EXPECT_EQ(TAVFilePacker::UnpackFileFromFile(U(dir.U16("absent.bin")), U(dir.U16("out.bin"))), -1);
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.bin")));
}

// A deflate block that decodes to more than one source block cannot have come from the
// packer.
Bytes OversizedDeflateBlock()
{
    Bytes zeros(TAVFilePacker::BLOCK_SIZE + 1000, 0);
    Bytes block(1024);
    // length goes in as the capacity of block and comes back as the compressed size, which the
    // resize then keeps.
    uint32_t length = uint32_t(block.size());
    EXPECT_EQ(TAVZip::ZipData(block.data(), &length, zeros.data(), uint32_t(zeros.size()), 6), 0);
    block.resize(length);
    return block;
}

TEST(FilePackerTest, DamagedPackedFilesAreRejected)
{
    Bytes good;
    {
        tavtest::TempDir dir;
        dir.Write("src.bin", SampleContent(5000));
        TAVByteStreamHandle out = TAVOpenByteStream();
        ASSERT_EQ(TAVFilePacker::PackFileToStream(U(dir.U16("src.bin")), out.get(), TAVCODEC_DEFLATE), 0);
        good = out->Bytes();
    }
    auto words = [](std::initializer_list<int32_t> ws) {
        RawBytes r;
        for (int32_t w : ws) r.Int(w);
        return r.bytes;
    };
    RawBytes oversized;
    {
        Bytes block = OversizedDeflateBlock();
        oversized.Int(TAVCODEC_DEFLATE);
        // The declared source size is 0, yet the single block decodes to more bytes than a block
        // can hold.
        oversized.Int(0);
        oversized.Int(int32_t(block.size()));
        oversized.Append(block.data(), block.size());
        oversized.Int(0);
    }
    Bytes corrupt = good;
    // XOR with 0xA5 leaves the method, size and first block length words and the trailing end word
    // intact, so the failure has to come from decoding the damaged block itself.
    for (size_t i = 14; i < corrupt.size() - 8; ++i) corrupt[i] ^= 0xA5;
    Bytes truncated(good.begin(), good.end() - 4);  // the end word is missing

    struct Case {
        const char* what;
        Bytes bytes;
        // The out file exists after a failure once the header has been read as valid; an empty
        // stream, an unknown method or method 0 fail before the file is made.
        bool createsOutput;
    };
    const Case cases[] = {
        {"empty", {}, false},
        {"unknown method", words({7, 0, 0}), false},
        {"method 0", words({0, 0, 0}), false},
        {"negative block length", words({TAVCODEC_LZ, 0, -12, 0}), true},
        {"absurd block length", words({TAVCODEC_LZ, 0, 0x7FFFFFFF, 0}), true},
        {"block longer than the rest", words({TAVCODEC_LZ, 0, 9, 1, 0}), true},
        {"no end word", words({TAVCODEC_LZ, 0}), true},
        {"truncated", truncated, true},
        {"corrupt block", corrupt, true},
        {"block decoding past its size", oversized.bytes, true},
    };
    for (const Case& c : cases) {
        // A fresh directory for each case, so the existence check sees only this case's output.
        tavtest::TempDir dir;
        TAVStreamHandle in = TAVOpenByteStream(c.bytes);
        EXPECT_EQ(TAVFilePacker::UnpackFileFromStream(in.get(), U(dir.U16("out.bin"))), -1) << c.what;
        EXPECT_EQ(std::filesystem::exists(dir.File("out.bin")), c.createsOutput) << c.what;
    }
}

}  // namespace
