/*
 * Checks TAVMem's byte routines against simple models built with std::vector. Move must match a
 * copy taken through a separate slice even when the ranges overlap, and Copy and Set must touch
 * exactly their range at every alignment. Counts of zero or below must leave memory unchanged.
 * AllocAligned must return an aligned pointer inside the raw block, and Free and Realloc must
 * accept the handles Alloc returns.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "TAVMem.h"

namespace {

// Holds the values 1 to n, so for n up to 255 every byte differs from its neighbours and any
// shifted or dropped byte changes the comparison.
std::vector<uint8_t> Ramp(int n)
{
    std::vector<uint8_t> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), uint8_t(1));
    return v;
}

TEST(MemTest, MoveHandlesOverlapInBothDirections)
{
    struct Case {
        int dst, src, n;
    };
    const Case cases[] = {{2, 0, 6}, {0, 2, 6}, {1, 0, 9}, {0, 1, 9}, {3, 3, 5}};
    for (const Case& c : cases) {
        std::vector<uint8_t> buf = Ramp(16), expected = buf;
        // The slice is copied out first, so expected acts as if the whole source were read before
        // any byte is written. With that model {2, 0, 6} needs a back-to-front copy and {0, 2, 6}
        // a front-to-back one.
        std::vector<uint8_t> slice(expected.begin() + c.src, expected.begin() + c.src + c.n);
        std::copy(slice.begin(), slice.end(), expected.begin() + c.dst);
        TAVMem::Move(buf.data() + c.dst, buf.data() + c.src, c.n);
        EXPECT_EQ(buf, expected) << "dst " << c.dst << " src " << c.src;
    }
}

TEST(MemTest, CountsBelowOneDoNothing)
{
    std::vector<uint8_t> buf = Ramp(8), before = buf;
    TAVMem::Copy(buf.data(), buf.data() + 4, 0);
    TAVMem::Copy(buf.data(), buf.data() + 4, -3);
    TAVMem::Move(buf.data(), buf.data() + 4, -1);
    TAVMem::Set(buf.data(), 0xAA, 0);
    TAVMem::Zero(buf.data(), -5);
    EXPECT_EQ(buf, before);
}

// Short copies take an inline path that covers each length with overlapping pieces: every
// length up to and past its end, at every alignment, must copy exactly the range.
TEST(MemTest, CopyCopiesExactlyTheRangeAtEveryLengthAndAlignment)
{
    const std::vector<uint8_t> src = Ramp(160);
    for (int offset = 0; offset < 8; ++offset)
        for (int n = 1; n <= 130; ++n) {
            // The 0xEE fill marks bytes that must stay untouched. With offset at most 7 and n at
            // most 130, the last written index is 136 and the last source index read is 132, both
            // inside the 160-byte buffers.
            std::vector<uint8_t> buf(160, 0xEE);
            TAVMem::Copy(buf.data() + offset, src.data() + 3, n);
            for (int i = 0; i < 160; ++i) {
                const uint8_t want = (i >= offset && i < offset + n) ? src[size_t(i - offset + 3)] : 0xEE;
                ASSERT_EQ(buf[size_t(i)], want) << "offset " << offset << " n " << n << " at " << i;
            }
        }
}

TEST(MemTest, SetFillsExactlyTheRangeAtEveryAlignment)
{
    for (int offset = 0; offset < 4; ++offset)
        for (int n : {1, 3, 4, 7, 64, 65}) {
            std::vector<uint8_t> buf(80, 0x11);
            TAVMem::Set(buf.data() + offset, 0xC3, n);
            for (int i = 0; i < 80; ++i)
                ASSERT_EQ(buf[size_t(i)], (i >= offset && i < offset + n) ? 0xC3 : 0x11)
                    << "offset " << offset << " n " << n << " at " << i;
        }
}

TEST(MemTest, AllocAlignedGivesNextMultipleInsideTheBlock)
{
    for (int align : {4, 16, 32, 4096}) {
        void* raw = nullptr;
        void* aligned = nullptr;
        TAVMem::AllocAligned(100, align, &raw, &aligned);
        ASSERT_NE(raw, nullptr);
        auto r = reinterpret_cast<uintptr_t>(raw), a = reinterpret_cast<uintptr_t>(aligned);
        EXPECT_EQ(a % uintptr_t(align), 0u);
        EXPECT_LT(a - r, uintptr_t(align));  // 0 when already aligned
        TAVMem::Zero(aligned, 100);            // the whole data area is inside the block
        TAVMem::Free(raw);
    }
}

TEST(MemTest, FreeAcceptsNull)
{
    TAVMem::Free(nullptr);
    void* p = TAVMem::Alloc(10);
    p = TAVMem::Realloc(p, 1000);
    ASSERT_NE(p, nullptr);
    TAVMem::Free(p);
}

}  // namespace
