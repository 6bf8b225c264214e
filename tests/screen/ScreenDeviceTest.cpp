// Screen devices: the device over the platform display and the screen area device.
#include <gtest/gtest.h>

#include <cstring>

#include "TAVGXScrDevice.h"
#include "TAVScrAreaDevice.h"
#include "platform/Display.h"

namespace {

// Opens the headless display for one test and closes it when the test ends, so the display is shut
// again before the next test runs.
struct OpenHeadless {
    OpenHeadless() { display = tavplat::OpenDisplay(tavplat::DisplayBackend::Headless); }
    ~OpenHeadless() { tavplat::CloseDisplay(); }
    tavplat::Display* display;
};

TAVSCREENCAPS Caps(TAVScrDevice& d)
{
    TAVSCREENCAPS c;
    // Fills the caps with a nonzero byte pattern first, so any field GetScreenCaps leaves
    // unwritten shows up; the reserved fields checked later must still come back 0.
    std::memset(&c, 0x5A, sizeof c);
    // GetScreenCaps returns 0 even when the device has no description.
    EXPECT_EQ(d.GetScreenCaps(&c), 0u);
    return c;
}

}  // namespace

TEST(GXScrDevice, UnsetWithoutADisplay)
{
    TAVGXScrDevice device;
    const TAVSCREENCAPS c = Caps(device);
    EXPECT_EQ(c.valid, 0);
    EXPECT_EQ(c.width, 0);
    EXPECT_EQ(device.Setup(240, 320, 16), -1);
    // Seeded with a non-null value so the check below shows LockAddress writes null rather than
    // leaving the pointer alone.
    void* address = &device;
    EXPECT_EQ(device.LockAddress(&address), 0u);
    EXPECT_EQ(address, nullptr);
    EXPECT_EQ(device.ReleaseAddress(address), 0u);
}

TEST(GXScrDevice, SetupDescribesTheDisplay)
{
    OpenHeadless d;
    TAVGXScrDevice device;
    // A depth of 8 is accepted, yet the caps still report the display's 16 bits.
    EXPECT_EQ(device.Setup(240, 320, 8), 0);  // the depth asked for is not used
    const TAVSCREENCAPS c = Caps(device);
    EXPECT_EQ(c.width, 240);
    EXPECT_EQ(c.height, 320);
    EXPECT_EQ(c.bitsPerPixel, 16);
    EXPECT_EQ(c.bytesPerPixel, 2);
    EXPECT_EQ(c.valid, 1);
    EXPECT_EQ(c.xPitch, 2);
    EXPECT_EQ(c.yPitch, 480);
    EXPECT_EQ(c.reserved[0] | c.reserved[1] | c.reserved[2], 0);
    EXPECT_EQ(device.gxProps.width, 240u);

    // Another size fails and keeps the description.
    EXPECT_EQ(device.Setup(208, 280, 16), -1);
    EXPECT_EQ(Caps(device).width, 240);
    EXPECT_EQ(Caps(device).valid, 1);
}

TEST(GXScrDevice, LockBracketsTheDisplay)
{
    OpenHeadless d;
    TAVGXScrDevice device;
    ASSERT_EQ(device.Setup(240, 320, 16), 0);
    void* address = nullptr;
    // LockAddress opens the display's draw bracket and hands out the frame buffer itself;
    // ReleaseAddress closes the bracket.
    device.LockAddress(&address);
    EXPECT_EQ(address, d.display->Pixels().data());
    EXPECT_TRUE(d.display->IsDrawing());
    device.ReleaseAddress(address);
    EXPECT_FALSE(d.display->IsDrawing());
}

TEST(ScrAreaDevice, DescribesAndAddressesItsArea)
{
    OpenHeadless d;
    TAVGXScrDevice device;
    ASSERT_EQ(device.Setup(240, 320, 16), 0);
    struct Case {
        int left, top, width, height;
        bool valid;
    };
    // An area is valid only if it lies inside 240x320: 32+208=240 and 40+280=320 fit exactly,
    // while 33+208=241 and 41+280=321 do not, and a negative left or zero width fails.
    const Case cases[] = {
        {16, 25, 208, 280, true},  {0, 0, 240, 320, true},  {32, 40, 208, 280, true},
        {33, 25, 208, 280, false}, {16, 41, 208, 280, false}, {-1, 0, 10, 10, false},
        {0, 0, 0, 10, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.left << "," << k.top << " " << k.width << "x" << k.height);
        TAVScrAreaDevice area(&device, k.left, k.top, k.width, k.height);
        const TAVSCREENCAPS c = Caps(area);
        // Width and height are echoed even for an invalid area, and the pitches are those of the
        // whole screen.
        EXPECT_EQ(c.valid, k.valid ? 1 : 0);
        EXPECT_EQ(c.width, k.width);
        EXPECT_EQ(c.height, k.height);
        EXPECT_EQ(c.xPitch, 2);
        EXPECT_EQ(c.yPitch, 480);
        EXPECT_EQ(c.bitsPerPixel, 16);
        void* address = nullptr;
        area.LockAddress(&address);
        const uint8_t* base = reinterpret_cast<const uint8_t*>(d.display->Pixels().data());
        // A valid area starts at base + top*480 + left*2, so 16,25 gives 25*480 + 16*2 = 12032
        // bytes.
        EXPECT_EQ(address, k.valid ? base + k.top * 480 + k.left * 2 : nullptr);
        // The bracket is opened even when the area is invalid and the address is null.
        EXPECT_TRUE(d.display->IsDrawing());
        area.ReleaseAddress(address);
        EXPECT_FALSE(d.display->IsDrawing());
    }
}

TEST(ScrAreaDevice, WithoutAScreen)
{
    // With no screen device, the caps are invalid and a lock yields null.
    TAVScrAreaDevice area(nullptr, 0, 0, 10, 10);
    EXPECT_EQ(Caps(area).valid, 0);
    void* address = &area;
    area.LockAddress(&address);
    EXPECT_EQ(address, nullptr);
    area.ReleaseAddress(address);
}
