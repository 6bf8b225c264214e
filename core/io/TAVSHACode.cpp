/*
 * Computes SHA-1 digests of byte buffers and of wide-character text. A Sha1 object gathers input
 * into 64-byte blocks and compresses each full block into its five state words; Finish pads the
 * tail and compresses the last one or two blocks. The byte entry points return either all five
 * words or only the first. The text entry point hashes the low byte of each character, fed through
 * a small stack buffer.
 */
#include "TAVSHACode.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>

namespace {

// Incremental SHA-1 (FIPS 180-1): bytes are fed in any pieces, the digest is taken once.
class Sha1 {
public:
    void Update(std::span<const uint8_t> bytes)
    {
        // This is counted once per piece, because the padding needs the whole message length
        // however the input was split.
        totalBytes += bytes.size();
        while (!bytes.empty()) {
            size_t take = std::min(bytes.size(), block.size() - used);
            std::memcpy(block.data() + used, bytes.data(), take);
            used += take;
            bytes = bytes.subspan(take);
            if (used == block.size()) {
                Compress();
                used = 0;
            }
        }
    }

    // Pads with 0x80, zeros and the 64-bit big-endian bit length, then returns H0..H4.
    std::array<uint32_t, 5> Finish()
    {
        uint64_t bitLength = totalBytes * 8;
        block[used++] = 0x80;
        // After the 0x80 byte, the length needs bytes 56..63. With 60 data bytes, used becomes 61,
        // so this block is zero-filled and compressed and the length goes into a fresh block of
        // zeros. With 55 data bytes, used becomes 56 and one block suffices.
        if (used > 56) {
            std::memset(block.data() + used, 0, block.size() - used);
            Compress();
            used = 0;
        }
        std::memset(block.data() + used, 0, 56 - used);
        for (int i = 0; i < 8; ++i) block[56 + i] = uint8_t(bitLength >> (56 - 8 * i));
        Compress();
        return h;
    }

private:
    void Compress()
    {
        uint32_t w[80];
        // Message words are big-endian.
        for (int i = 0; i < 16; ++i) {
            w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 |
                   uint32_t(block[4 * i + 2]) << 8 | uint32_t(block[4 * i + 3]);
        }
        // Each later schedule word is the XOR of four earlier words, rotated left by one.
        for (int i = 16; i < 80; ++i) w[i] = std::rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            uint32_t f, k;
            if (i < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999;
            } else if (i < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1;
            } else if (i < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDC;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6;
            }
            uint32_t t = std::rotl(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = std::rotl(b, 30);
            b = a;
            a = t;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
    }

    std::array<uint32_t, 5> h{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::array<uint8_t, 64> block{};
    size_t used = 0;
    uint64_t totalBytes = 0;
};

std::span<const uint8_t> Bytes(const char* data, int32_t length)
{
    // Null data or a non-positive length hashes as the empty message.
    if (!data || length <= 0) return {};
    return {reinterpret_cast<const uint8_t*>(data), size_t(length)};
}

}  // namespace

void TAVSHACode::SHA(const char* data, int32_t length, uint32_t digest[5])
{
    Sha1 sha;
    sha.Update(Bytes(data, length));
    std::array<uint32_t, 5> h = sha.Finish();
    std::copy(h.begin(), h.end(), digest);
}

uint32_t TAVSHACode::SHA(const char* data, int32_t length)
{
    Sha1 sha;
    sha.Update(Bytes(data, length));
    // Only H0, the first 32 bits of the digest.
    return sha.Finish()[0];
}

uint32_t TAVSHACode::SHA(const wchar* text, int32_t length)
{
    Sha1 sha;
    if (text && length > 0) {
        // Narrow in small pieces so that a name of any length hashes without allocating.
        uint8_t piece[256];
        for (int32_t done = 0; done < length;) {
            int32_t n = std::min<int32_t>(length - done, int32_t(sizeof piece));
            // Only the low 8 bits of each character are kept, so characters that differ only above
            // that byte hash alike.
            for (int32_t i = 0; i < n; ++i) piece[i] = uint8_t(text[done + i]);
            sha.Update({piece, size_t(n)});
            done += n;
        }
    }
    return sha.Finish()[0];
}
