#include "GifWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr size_t SUB_BLOCK = 255;

// Bits of the colour table size field: the table holds 2^(bits + 1) entries.
int TableSizeBits(size_t entries)
{
    int bits = 0;
    while ((size_t(2) << bits) < entries) ++bits;
    return bits;
}

}  // namespace

GifWriter::GifWriter() = default;

GifWriter::~GifWriter()
{
    Abandon();
}

bool GifWriter::Open(const std::string& path)
{
    Abandon();
    failed_ = false;
    error_.clear();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error_ = std::strerror(errno);
        return false;
    }
    path_ = path;
    return true;
}

bool GifWriter::WriteScreen(int width, int height)
{
    Put("GIF89a", 6);
    PutWord(uint16_t(width));
    PutWord(uint16_t(height));
    PutByte(0);  // no global colour table: every image brings its own
    PutByte(0);  // background colour index
    PutByte(0);  // square pixels
    // The application extension that makes viewers loop the animation (count 0: forever).
    Put("\x21\xFF\x0B" "NETSCAPE2.0" "\x03\x01\x00\x00\x00", 19);
    return !failed_;
}

bool GifWriter::Encode(std::span<const uint8_t> indices, GifImage& image)
{
    // The coder (its dictionary is some 64 KB) is made for the first image.
    if (!encoder_) encoder_.reset(TAVLZEncoder::Create());
    const int length = int(indices.size());
    buffer_.resize(size_t(TAVLZEncoder::MaxEncodedSize(length)));
    encoder_->SetOutputBuffer(buffer_.data(), int(buffer_.size()));
    // The coder reads its input only; its interface takes a plain pointer.
    const int n = encoder_->EncodeDataBlock(const_cast<uint8_t*>(indices.data()), length, 3);
    if (n < 1) return false;
    image.codes.assign(buffer_.begin(), buffer_.begin() + n);
    return true;
}

bool GifWriter::Write(const GifImage& image)
{
    if (!file_ || failed_) return false;
    if (image.codes.empty()) {
        failed_ = true;
        error_ = "an image could not be coded";
        return false;
    }
    // Graphic control: disposal 1 (leave the image in place), the delay, no transparency.
    const uint8_t control[4] = {0x21, 0xF9, 0x04, 0x04};
    Put(control, sizeof control);
    PutWord(image.delay);
    PutByte(0);
    PutByte(0);

    const int bits = TableSizeBits(image.table.size());
    PutByte(0x2C);
    PutWord(uint16_t(image.left));
    PutWord(uint16_t(image.top));
    PutWord(uint16_t(image.width));
    PutWord(uint16_t(image.height));
    PutByte(uint8_t(0x80 | bits));  // a local colour table, not interlaced
    for (size_t i = 0; i < (size_t(2) << bits); ++i) {
        const uint32_t c = i < image.table.size() ? image.table[i] : 0;
        const uint8_t rgb[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
        Put(rgb, 3);
    }

    // The LZ block's root width is the minimum code size; its codes go into sub-blocks.
    PutByte(image.codes[0]);
    for (size_t at = 1; at < image.codes.size(); at += SUB_BLOCK) {
        const size_t n = std::min(SUB_BLOCK, image.codes.size() - at);
        PutByte(uint8_t(n));
        Put(image.codes.data() + at, n);
    }
    PutByte(0);
    return !failed_;
}

bool GifWriter::Close()
{
    if (!file_) return !failed_;
    PutByte(0x3B);
    if (std::fclose(file_) != 0 && !failed_) {
        failed_ = true;
        error_ = std::strerror(errno);
    }
    file_ = nullptr;
    if (failed_) std::remove(path_.c_str());
    return !failed_;
}

void GifWriter::Abandon()
{
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    std::remove(path_.c_str());
}

void GifWriter::Put(const void* bytes, size_t n)
{
    if (failed_ || !file_) return;
    if (std::fwrite(bytes, 1, n, file_) != n) {
        failed_ = true;
        error_ = std::strerror(errno);
    }
}

void GifWriter::PutWord(uint16_t w)
{
    const uint8_t b[2] = {uint8_t(w), uint8_t(w >> 8)};
    Put(b, 2);
}
