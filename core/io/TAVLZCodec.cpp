#include "TAVLZCodec.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

namespace {

constexpr int CLEAR_CODE = 256;
constexpr int END_CODE = 257;
constexpr int FIRST_FREE_CODE = 258;
constexpr int START_WIDTH = 9;
constexpr int START_LIMIT = 1 << START_WIDTH;
constexpr int LAST_CODE = 4095;
// Strings added between two CLEARs: each one is added while coding at least one byte.
constexpr int STRINGS_PER_DICTIONARY = LAST_CODE + 1 - FIRST_FREE_CODE;

// The bit writer and reader move 8 bytes of the bit stream at once, as they lie in memory.
static_assert(std::endian::native == std::endian::little, "the LZ bit stream is little-endian");

}  // namespace

// --- Encoder ---------------------------------------------------------------------------

TAVLZEncoder* TAVLZEncoder::Create()
{
    TAVLZEncoder* e = new TAVLZEncoder();
    e->Reset();
    return e;
}

void TAVLZEncoder::Releasei()
{
    delete this;
}

void TAVLZEncoder::SetOutputBuffer(unsigned char* o, int cap)
{
    out = o;
    capacity = std::max(cap, 0);
}

int TAVLZEncoder::MaxEncodedSize(int length)
{
    if (length < 0) length = 0;
    // One code per input byte at most, a CLEAR per full dictionary, then END.
    int64_t codes = int64_t(length) + length / STRINGS_PER_DICTIONARY + 2;
    int64_t bytes = 1 + (codes * MAX_WIDTH + 7) / 8;
    return int(std::min<int64_t>(bytes, INT_MAX));
}

int TAVLZEncoder::Reset()
{
    outPos = 0;
    bitBuffer = 0;
    bitCount = 0;
    StartDictionary();
    return 0;
}

void TAVLZEncoder::StartDictionary()
{
    width = START_WIDTH;
    limit = START_LIMIT;
    nextCode = FIRST_FREE_CODE;
    prefix = NO_CODE;
    std::memset(strings, 0, sizeof strings);
}

namespace {

// Inside the encoder's hash table a code is known by its tag: code × TAG_FACTOR mod 4096,
// a one-to-one scrambling of the 12-bit codes (the factor is odd) that TAG_INVERSE undoes.
constexpr uint32_t TAG_FACTOR = 0x9E5;
constexpr uint32_t TAG_INVERSE = 0xBED;
static_assert(TAG_FACTOR * TAG_INVERSE % TAVLZEncoder::TABLE_SIZE == 1);

constexpr uint32_t TagOf(uint32_t code)
{
    return code * TAG_FACTOR & (TAVLZEncoder::TABLE_SIZE - 1);
}

constexpr uint32_t CodeOf(uint32_t tag)
{
    return tag * TAG_INVERSE & (TAVLZEncoder::TABLE_SIZE - 1);
}

// The byte's share of a slot number: a multiplicative hash spread over all the slot bits.
template <int Bits>
constexpr uint32_t SpreadByte(uint32_t byte)
{
    return (byte * 0x9E3779B1u) >> (32 - Bits);
}

// Appends codes least-significant bit first. While at least 8 bytes of the output are
// free it stores the whole accumulator at once and keeps only the partial byte, so a
// code costs no loop and no per-byte branch; near the end of the output it goes byte by
// byte and reports when the output is full.
class BitWriter {
public:
    BitWriter(unsigned char* out, int capacity, int pos) : out(out), capacity(capacity), pos(pos) {}

    bool Put(uint32_t code, int width)
    {
        bits |= uint64_t(code) << count;
        count += width;
        if (capacity - pos >= 8) {
            std::memcpy(out + pos, &bits, 8);
            const int bytes = count >> 3;
            pos += bytes;
            bits >>= bytes * 8;
            count &= 7;
            return true;
        }
        for (; count >= 8; count -= 8, bits >>= 8) {
            if (pos >= capacity) return false;
            out[pos++] = uint8_t(bits);
        }
        return true;
    }

    // Writes the last, zero-padded partial byte.
    bool Flush()
    {
        if (count == 0) return true;
        if (pos >= capacity) return false;
        out[pos++] = uint8_t(bits);
        bits = 0;
        count = 0;
        return true;
    }

    int Position() const { return pos; }
    uint64_t Bits() const { return bits; }
    int Count() const { return count; }

private:
    unsigned char* const out;
    const int capacity;
    int pos;
    uint64_t bits = 0;
    int count = 0;
};

}  // namespace

int TAVLZEncoder::EncodeDataBlock(unsigned char* in, int length, int)
{
    if (!out) return -1;
    Reset();
    if (capacity < 1 || length < 0 || (length > 0 && !in)) return -1;
    out[outPos++] = uint8_t(rootWidth);

    // The coding state lives in locals: the output bytes may alias any member, so the
    // compiler would otherwise reload members after every store.
    BitWriter writer(out, capacity, outPos);
    int codeWidth = width;
    int codeLimit = limit;
    int next = nextCode;
    uint32_t current = 0;  // tag of the string matched so far, when `pending`
    bool pending = false;
    const unsigned char* p = in;
    const unsigned char* const end = in + length;

    while (p != end) {
        // A new dictionary: its first byte starts the first string.
        current = TagOf(*p++);
        pending = true;
        while (p != end) {
            const uint32_t c = *p++;
            const uint32_t key = current << 8 | c;
            uint32_t slot = current ^ SpreadByte<HASH_BITS>(c);
            uint32_t entry;
            while ((entry = strings[slot]) != 0 && (entry >> 12) != key) slot = (slot + 1) & (HASH_SIZE - 1);
            if (entry != 0) {
                current = entry & (TABLE_SIZE - 1);
                continue;
            }
            strings[slot] = key << 12 | TagOf(uint32_t(next));
            if (!writer.Put(CodeOf(current), codeWidth)) return -1;
            current = TagOf(c);
            if (++next > codeLimit) {
                if (codeWidth < MAX_WIDTH) {
                    ++codeWidth;
                    codeLimit = codeWidth == MAX_WIDTH ? LAST_CODE : codeLimit * 2;
                } else {
                    // Code 4095 is taken: the decoder needs one more code to complete its
                    // last entry, then both sides start over.
                    if (!writer.Put(CodeOf(current), MAX_WIDTH) || !writer.Put(CLEAR_CODE, MAX_WIDTH)) return -1;
                    StartDictionary();
                    codeWidth = width;
                    codeLimit = limit;
                    next = nextCode;
                    pending = false;
                    break;
                }
            }
        }
    }

    // A block may end right after a CLEAR, with no pending string to emit.
    if (pending) {
        if (!writer.Put(CodeOf(current), codeWidth)) return -1;
        // The decoder adds a string for this last code too (one code behind the
        // encoder). When that string takes the last code of the current width, the
        // decoder reads END one bit wider, so END is written at that width.
        if (next == codeLimit && codeWidth < MAX_WIDTH) ++codeWidth;
    }
    if (!writer.Put(END_CODE, codeWidth) || !writer.Flush()) return -1;

    width = codeWidth;
    limit = codeLimit;
    nextCode = next;
    prefix = pending ? int(CodeOf(current)) : NO_CODE;
    outPos = writer.Position();
    bitBuffer = uint32_t(writer.Bits());  // at most a partial byte
    bitCount = writer.Count();
    return outPos;
}

// --- Decoder ---------------------------------------------------------------------------

TAVLZDecoder* TAVLZDecoder::Create()
{
    return new TAVLZDecoder();
}

void TAVLZDecoder::Releasei()
{
    delete this;
}

int TAVLZDecoder::Reset()
{
    return 0;
}

void TAVLZDecoder::SetOutputBuffer(unsigned char* o, int cap)
{
    out = o;
    capacity = std::max(cap, 0);
}

int TAVLZDecoder::DecodeDataBlock(unsigned char* in, int length, int)
{
    if (!out) return -1;
    if (!in || length < 1 || in[0] != TAVLZEncoder::ROOT_WIDTH) return -1;

    const unsigned char* src = in + 1;
    const unsigned char* const srcEnd = in + length;
    uint64_t bits = 0;  // unread input bits, low bits first
    int bitCount = 0;

    int width = START_WIDTH;
    int limit = START_LIMIT;
    int nextCode = FIRST_FREE_CODE;
    int prevPos = -1;  // output position and length of the previous code's string;
    int prevLen = 0;   // prevPos < 0 means no previous code
    int pos = 0;

    for (;;) {
        bool exhausted = false;
        if (bitCount < width) {
            if (srcEnd - src >= 8) {
                // Tops the reader up to 56..63 bits with one load: as many whole bytes
                // as fit above the bits still unread.
                uint64_t word;
                std::memcpy(&word, src, 8);
                bits |= word << bitCount;
                src += (63 - bitCount) >> 3;
                bitCount |= 56;
            } else {
                while (bitCount < width) {
                    if (src == srcEnd) {
                        exhausted = true;
                        break;
                    }
                    bits |= uint64_t(*src++) << bitCount;
                    bitCount += 8;
                }
            }
        }
        const int code = int(bits & ((1u << width) - 1));
        bits >>= width;
        bitCount -= width;

        if (code == END_CODE) return pos;
        // Bits missing at the end of the block read as zeros, but only to complete END:
        // encoders that write END at the narrower width, right when the decoder has just
        // widened, leave it short by up to one bit.
        if (exhausted) return -1;
        if (code == CLEAR_CODE) {
            width = START_WIDTH;
            limit = START_LIMIT;
            nextCode = FIRST_FREE_CODE;
            prevPos = -1;
            continue;
        }
        if (code > nextCode) return -1;

        // The new entry is the previous string plus the first byte of this one; that
        // byte is written next, so the entry is the previous string's occurrence
        // extended by one byte. When this code is the entry itself (code == next) the
        // copy below overlaps its source, which a forward copy handles.
        if (prevPos >= 0) {
            if (nextCode >= TABLE_SIZE) return -1;
            stringPos[nextCode] = prevPos;
            stringLen[nextCode] = prevLen + 1;
            ++nextCode;
            if (nextCode == limit && width < TAVLZEncoder::MAX_WIDTH) {
                ++width;
                limit *= 2;
            }
        } else if (code == nextCode) {
            return -1;  // nothing to build the undefined code from
        }

        if (code < CLEAR_CODE) {
            if (pos >= capacity) return -1;
            out[pos] = uint8_t(code);
            prevLen = 1;
        } else {
            const int len = stringLen[code];
            if (len > capacity - pos) return -1;
            const unsigned char* from = out + stringPos[code];
            unsigned char* to = out + pos;
            if (from + len <= to) {
                std::memcpy(to, from, size_t(len));
            } else {
                for (int i = 0; i < len; ++i) to[i] = from[i];
            }
            prevLen = len;
        }
        prevPos = pos;
        pos += prevLen;
    }
}
