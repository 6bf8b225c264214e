#include "TAVLZCodec.h"

#include <algorithm>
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
    // Only the roots need clearing: every added code starts without children.
    std::fill_n(firstChild, 1 << ROOT_WIDTH, NO_CODE);
}

// Inline: used only in this file, and so not called through the library's symbol table.
inline bool TAVLZEncoder::Emit(int code)
{
    bitBuffer |= uint32_t(code) << bitCount;
    bitCount += width;
    while (bitCount >= 8) {
        if (outPos >= capacity) return false;
        out[outPos++] = uint8_t(bitBuffer);
        bitBuffer >>= 8;
        bitCount -= 8;
    }
    return true;
}

inline bool TAVLZEncoder::FlushBits()
{
    if (bitCount == 0) return true;
    if (outPos >= capacity) return false;
    out[outPos++] = uint8_t(bitBuffer);
    bitBuffer = 0;
    bitCount = 0;
    return true;
}

int TAVLZEncoder::EncodeDataBlock(unsigned char* in, int length, int)
{
    if (!out) return -1;
    Reset();
    if (capacity < 1 || length < 0 || (length > 0 && !in)) return -1;
    out[outPos++] = uint8_t(rootWidth);

    for (int i = 0; i < length; ++i) {
        const uint8_t c = in[i];
        if (prefix == NO_CODE) {
            prefix = c;
        } else {
            int child = firstChild[prefix];
            while (child != NO_CODE && suffix[child] != c) child = nextSibling[child];
            if (child != NO_CODE) {
                prefix = child;
            } else {
                const int code = nextCode++;
                suffix[code] = c;
                firstChild[code] = NO_CODE;
                nextSibling[code] = firstChild[prefix];
                firstChild[prefix] = uint16_t(code);
                if (!Emit(prefix)) return -1;
                prefix = c;
            }
        }
        if (nextCode > limit) {
            if (width < MAX_WIDTH) {
                ++width;
                limit = width == MAX_WIDTH ? LAST_CODE : limit * 2;
            } else {
                // Code 4095 is taken: the decoder needs one more code to complete its
                // last entry, then both sides start over.
                if (!Emit(prefix) || !Emit(CLEAR_CODE)) return -1;
                StartDictionary();
            }
        }
    }

    // A block may end right after a CLEAR, with no pending string to emit.
    if (prefix != NO_CODE) {
        if (!Emit(prefix)) return -1;
        // The decoder adds a string for this last code too (one code behind the
        // encoder). When that string takes the last code of the current width, the
        // decoder reads END one bit wider, so END is written at that width.
        if (nextCode == limit && width < MAX_WIDTH) ++width;
    }
    if (!Emit(END_CODE) || !FlushBits()) return -1;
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
    uint32_t bits = 0;  // unread input bits, low bits first
    int bitCount = 0;

    int width = START_WIDTH;
    int limit = START_LIMIT;
    int nextCode = FIRST_FREE_CODE;
    int prevPos = -1;  // output position and length of the previous code's string;
    int prevLen = 0;   // prevPos < 0 means no previous code
    int pos = 0;

    for (;;) {
        bool exhausted = false;
        while (bitCount < width) {
            if (src == srcEnd) {
                exhausted = true;
                break;
            }
            bits |= uint32_t(*src++) << bitCount;
            bitCount += 8;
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
