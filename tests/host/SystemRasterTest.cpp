// The system object's rasterizer slots: one shared rasterizer made on first request and
// kept until the object goes, and new ones for callers who want their own.
#include <gtest/gtest.h>

#include "TAVFXRaster8S.h"
#include "TAVSystem.h"

namespace {

TEST(SystemRasterTest, GetRasterSharesOneAndCreateRasterMakesNewOnes) {
    TAVSystem system;
    TAVFXRaster8S* shared = system.GetRaster();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(system.GetRaster(), shared);
    EXPECT_EQ(shared->refCount, 1); // owned by the system object alone

    TAVFXRaster8S* a = system.CreateRaster();
    TAVFXRaster8S* b = system.CreateRaster();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(a, shared);
    EXPECT_EQ(system.GetRaster(), shared);
    a->Release();
    b->Release();
    // The shared one is released with the system object (the leak check of the sanitizer
    // build sees it otherwise).
}

} // namespace
