/*
 * Checks TAVSHACode's hashing. The five-word digest is written through an output pointer, and the
 * overloads that return only the first word take narrow or 16-bit strings. Known vectors,
 * including lengths on both sides of the 64-byte block padding limits, fix the digest. The wide
 * overload keeps only each unit's low byte and exactly `length` units. Zero or negative lengths
 * and a null pointer all give the empty-message word.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "TAVSHACode.h"

namespace {

using Digest = std::array<uint32_t, 5>;

// Returns all five words. The digest starts zeroed, so words the call never writes compare as
// zeros rather than as leftover values.
Digest Sha(const std::string& s)
{
    Digest d{};
    // The length parameter is a signed 32-bit count; the million-byte vector still fits it.
    TAVSHACode::SHA(s.data(), int32_t(s.size()), d.data());
    return d;
}

}  // namespace

TEST(SHACode, MatchesTheStandardTestVectors)
{
    struct Case {
        std::string message;
        Digest digest;
    };
    const Case cases[] = {
        {"abc", {0xA9993E36, 0x4706816A, 0xBA3E2571, 0x7850C26C, 0x9CD0D89D}},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         {0x84983E44, 0x1C3BD26E, 0xBAAE4AA1, 0xF95129E5, 0xE54670F1}},
        {std::string(1000000, 'a'), {0x34AA973C, 0xD4C4DAA4, 0xF61EEB2B, 0xDBAD2731, 0x6534016F}},
        {"", {0xDA39A3EE, 0x5E6B4B0D, 0x3255BFEF, 0x95601890, 0xAFD80709}},
        // Lengths around the padding boundaries of a 64-byte block.
        {std::string(55, 'a'), {0xC1C8BBDC, 0x22796E28, 0xC0E15163, 0xD20899B6, 0x5621D65A}},
        {std::string(56, 'a'), {0xC2DB330F, 0x6083854C, 0x99D4B5BF, 0xB6E8F29F, 0x201BE699}},
        {std::string(63, 'a'), {0x03F09F5B, 0x158A7A8C, 0xDAD920BD, 0xDC29B81C, 0x18A551F5}},
        {std::string(64, 'a'), {0x0098BA82, 0x4B5C1642, 0x7BD7A112, 0x2A5A442A, 0x25EC644D}},
        {std::string(65, 'a'), {0x11655326, 0xC708D703, 0x19BE2610, 0xE8A57D9A, 0x5B959D3B}},
        {std::string(120, 'a'), {0xF34C1488, 0x385346A5, 0x5709BA05, 0x6DDD0828, 0x0DD4C6D6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.size());
        EXPECT_EQ(Sha(c.message), c.digest);
        // The two-argument overload returns only the first digest word, so it must equal digest[0]
        // for every vector.
        EXPECT_EQ(TAVSHACode::SHA(c.message.data(), int32_t(c.message.size())), c.digest[0]);
    }
}

TEST(SHACode, WideNamesHashTheirLowBytes)
{
    EXPECT_EQ(TAVSHACode::SHA(u"abc", 3), 0xA9993E36u);
    // Units above 0xFF collide with their low byte: U+0161 narrows to 'a'.
    EXPECT_EQ(TAVSHACode::SHA(u"\u0161bc", 3), 0xA9993E36u);
    // Only `length` units count, whatever follows them.
    EXPECT_EQ(TAVSHACode::SHA(u"abcdef", 3), 0xA9993E36u);
    // Names longer than the narrowing buffer hash like their bytes.
    std::u16string longName(1000, u'a');
    // The reference is the narrow hash of 1000 'a' bytes, so the wide path must give the same
    // first word once its input is longer than its narrowing buffer.
    EXPECT_EQ(TAVSHACode::SHA(longName.c_str(), 1000), Sha(std::string(1000, 'a'))[0]);
}

TEST(SHACode, EmptyOrNegativeLengthsHashNothing)
{
    const uint32_t empty = 0xDA39A3EE;
    EXPECT_EQ(TAVSHACode::SHA("abc", 0), empty);
    // A negative length is treated like zero rather than read as a huge count.
    EXPECT_EQ(TAVSHACode::SHA("abc", -4), empty);
    EXPECT_EQ(TAVSHACode::SHA(u"abc", -1), empty);
    // A null pointer with a positive length also hashes nothing.
    EXPECT_EQ(TAVSHACode::SHA(static_cast<const char*>(nullptr), 5), empty);
}
