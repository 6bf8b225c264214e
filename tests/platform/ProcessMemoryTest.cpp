// Low memory for 32-bit message parameters and the running program's path.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/Executable.h"
#include "platform/LowMemory.h"

// All three blocks stay mapped until the end, so the map's distinct keys show that live blocks
// never share a start; a zero-byte request must give null.
TEST(LowMemory, BlocksLieBelowTheFourGigabyteLineAndAreUsable)
{
    std::map<void*, size_t> blocks;
    for (size_t bytes : {size_t(1), size_t(4096), size_t(65536)}) {
        void* p = tavplat::MapLowMemory(bytes);
        ASSERT_NE(p, nullptr) << bytes;
        // The end must fit as well as the start: 65536 bytes at 0xFFFF0000 end exactly at 2^32 and
        // pass.
        EXPECT_LE(uint64_t(reinterpret_cast<uintptr_t>(p)) + bytes, 0x100000000ull);
        auto* bytesOf = static_cast<unsigned char*>(p);
        // A fresh block reads as zero up to its last byte.
        EXPECT_EQ(bytesOf[bytes - 1], 0);
        std::memset(p, 0xA5, bytes);
        EXPECT_TRUE(blocks.emplace(p, bytes).second);
    }
    for (auto [p, bytes] : blocks) tavplat::UnmapLowMemory(p, bytes);
    EXPECT_EQ(tavplat::MapLowMemory(0), nullptr);
}

TEST(Executable, PathNamesThisProgram)
{
    std::filesystem::path exe = tavplat::ExecutablePath();
    EXPECT_TRUE(exe.is_absolute());
    EXPECT_EQ(exe.filename(), "test_platform");
    EXPECT_TRUE(std::filesystem::is_regular_file(exe));
}
