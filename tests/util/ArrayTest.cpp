/*
 * Checks TAVTArray's storage rules: how Grow picks a new capacity, that InsertAt and Remove shift
 * the tail, that SetSize, Clear and Init size the buffer exactly, and that TAVRect and TAVPoint
 * keep a packed field layout.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TAVArray.h"
#include "TAVGeometry.h"

namespace {

// When Grow needs room, the capacity becomes count + count * 3 / 8 + 32: 1 gives 33, 40 gives 40 +
// 15 + 32 = 87, and 100 gives 100 + 37 + 32 = 169.
TEST(ArrayTest, GrowthRuleAddsThreeEighthsPlus32)
{
    struct Case {
        int request, capacity;
    };
    for (Case c : {Case{1, 33}, Case{40, 87}, Case{100, 169}}) {
        TAVTArray<int> a;
        EXPECT_EQ(a.Grow(c.request), 0);
        EXPECT_EQ(a.count, c.request);
        EXPECT_EQ(a.capacity, c.capacity) << c.request;
    }
}

TEST(ArrayTest, AppendingOneAtATimeReallocatesOnlyPastCapacity)
{
    TAVTArray<int> a;
    // Grow returns the index of the first new slot, which is the old count, so a[a.Grow(1)]
    // appends.
    for (int i = 0; i < 33; ++i) a[a.Grow(1)] = i;
    EXPECT_EQ(a.capacity, 33);
    a[a.Grow(1)] = 33;  // 34 > 33: 34 + 12 + 32
    EXPECT_EQ(a.capacity, 78);
    for (int i = 0; i < 34; ++i) EXPECT_EQ(a[i], i);
}

TEST(ArrayTest, InsertAtOpensAGapAndKeepsTheTail)
{
    TAVTArray<int> a;
    for (int i = 0; i < 5; ++i) a[a.Grow(1)] = i;
    // Three slots open at index 2, and the old elements 2 to 4 move to 5 to 7; the gap's contents
    // are not checked.
    a.InsertAt(2, 3);
    ASSERT_EQ(a.count, 8);
    const int expectedTail[] = {2, 3, 4};
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[1], 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a[5 + i], expectedTail[i]);
}

TEST(ArrayTest, RemoveMovesTailOrTruncates)
{
    struct Case {
        int index, n;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {1, 2, {0, 3, 4, 5}},
        {4, 2, {0, 1, 2, 3}},   // index + n == count: truncates
        {3, 10, {0, 1, 2}},     // beyond the end: truncates
        {0, 6, {}},
    };
    for (const Case& c : cases) {
        TAVTArray<int> a;
        for (int i = 0; i < 6; ++i) a[a.Grow(1)] = i;
        // The capacity is captured before Remove because Remove must not shrink it.
        int capacity = a.capacity;
        a.Remove(c.index, c.n);
        EXPECT_EQ(std::vector<int>(a.Data(), a.Data() + a.count), c.expected);
        EXPECT_EQ(a.capacity, capacity);  // never shrinks
    }
}

// SetSize makes the capacity equal the count, and both a size of zero and Clear free the buffer.
TEST(ArrayTest, SetSizeIsExactAndZeroFrees)
{
    TAVTArray<TAVRect> a;
    a.SetSize(7);
    EXPECT_EQ(a.count, 7);
    EXPECT_EQ(a.capacity, 7);
    EXPECT_NE(a.data, nullptr);
    a.SetSize(0);
    EXPECT_EQ(a.data, nullptr);
    a.Grow(3);
    a.Clear();
    EXPECT_EQ(a.data, nullptr);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.capacity, 0);
}

// Init reserves capacity for the given element size without adding elements, so growing up to 10
// reuses that buffer.
TEST(ArrayTest, InitPresizesAnEmptyArray)
{
    TAVTArray<TAVPoint> a;
    a.Init(sizeof(TAVPoint), 10);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.capacity, 10);
    a.Grow(10);
    EXPECT_EQ(a.capacity, 10);
}

TEST(ArrayTest, RecordsHaveTheFieldOrderOfTheFileFormats)
{
    // Four 32-bit fields in left, top, right, bottom order, so bottom is the fourth int.
    TAVRect r{1, 2, 3, 4};
    const int32_t* f = &r.left;
    EXPECT_EQ(sizeof(TAVRect), 16u);
    EXPECT_EQ(f[3], 4);
    EXPECT_EQ(sizeof(TAVPoint), 8u);
}

}  // namespace
