// The real host running Turntable, the 3D demo game, headless: the cube is drawn over the
// background, the mode keys change the picture and the frame-rate readout appears.
#include <gtest/gtest.h>

#include <filesystem>

#include "DemoDevice.h"
#include "HostProcess.h"
#include "TAVImage.h"
#include "TAVRef.h"
#include "TAVStreamHandle.h"
#include "TestSupport.h"
#include "TurntableLayout.h"
#include "platform/Utf.h"

using namespace tave2e;
using namespace turntable;

namespace {

namespace fs = std::filesystem;

// A device whose first module is Turntable: the built device's system package and game
// folder, with a launcher descriptor that names the game.
class TurntableDevice {
public:
    TurntableDevice()
    {
        const fs::path built = DemoDevice::Root();
        fs::create_directories(fs::path(dir_.Path()) / "Vell" / "Bin");
        fs::create_symlink(built / "Vell" / "Bin" / "System.TAV",
                           fs::path(dir_.Path()) / "Vell" / "Bin" / "System.TAV");
        fs::create_directory_symlink(built / "Vell" / "Game", fs::path(dir_.Path()) / "Vell" / "Game");
        fs::copy_file(built / "Vell" / "Game" / "Turntable.ini",
                      fs::path(dir_.Path()) / "Vell" / "Bin" / "Vorela.ini");
    }

    // Runs the host for `frames` idle turns with `script`, saving the screen after each
    // turn of `shots`; returns the exit code.
    int Run(const std::string& script, const std::vector<int>& shots, int frames)
    {
        dir_.Write("input.txt", script);
        std::vector<std::string> args = {"--root", dir_.Path(), "--headless", "--frames",
                                         std::to_string(frames), "--script", dir_.File("input.txt")};
        for (int turn : shots) args.insert(args.end(), {"--shot", std::to_string(turn) + ":" + ShotPath(turn)});
        return RunHost(args, dir_.Path());
    }

    Screenshot Shot(int turn) const
    {
        Screenshot shot;
        shot.Load(ShotPath(turn));
        return shot;
    }

private:
    std::string ShotPath(int turn) const { return dir_.File("shot-" + std::to_string(turn) + ".png"); }

    tavtest::TempDir dir_;
};

// The background as the screen shows it, read from the game's package.
class Background {
public:
    bool Load(const DemoDevice& device)
    {
        const std::u16string path =
            tavplat::FromUtf8(DemoDevice::Root() + "/Vell/Game/Turntable.TAV@Back.IMG");
        TAVRef<TAVRowImage> image(TAVRowImage::Create());
        TAVStreamHandle s = TAVOpenStream(path.c_str(), TAVStream::MODE_READ);
        if (!s || image->LoadDataFromStream(s.get()) < 0 || image->width != CANVAS_WIDTH ||
            image->height != CANVAS_HEIGHT || image->format != 8)
            return false;
        for (int y = 0; y < CANVAS_HEIGHT; ++y)
            for (int x = 0; x < CANVAS_WIDTH; ++x)
                colour_[y][x] = device.ScreenColour(*static_cast<uint8_t*>(image->LockData(x, y)));
        return true;
    }
    Rgb At(int x, int y) const { return colour_[y][x]; }

private:
    Rgb colour_[CANVAS_HEIGHT][CANVAS_WIDTH];
};

struct Box {
    int left, top, right, bottom;
    int Area() const { return (right - left + 1) * (bottom - top + 1); }
};

// Around the cube's centre, always covered by it.
constexpr Box MIDDLE = {CENTRE_X - 20, CENTRE_Y - 20, CENTRE_X + 20, CENTRE_Y + 20};
// Top right, below the readout and beside the cube: only background.
constexpr Box CLEAR_SKY = {175, 40, 205, 70};
constexpr Box MODE_LINES = {TEXT_LEFT, MODE_LINE_TOP, 150, MODE_LINE_TOP + 2 * MODE_LINE_STEP - 1};
constexpr Box RATE_READOUT = {TEXT_LEFT, RATE_TOP, 80, RATE_TOP + 12};

int NotBackground(const Screenshot& shot, const Background& back, const Box& b)
{
    int n = 0;
    for (int y = b.top; y <= b.bottom; ++y)
        for (int x = b.left; x <= b.right; ++x) n += !(shot.Canvas(x, y) == back.At(x, y));
    return n;
}

int Differences(const Screenshot& a, const Screenshot& b, const Box& box)
{
    int n = 0;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x) n += !(a.Canvas(x, y) == b.Canvas(x, y));
    return n;
}

}  // namespace

TEST(TurntableTest, DrawsTheCubeAndAnswersTheModeKeys)
{
    DemoDevice device;
    std::string error;
    ASSERT_TRUE(device.Load(error)) << error;
    auto back = std::make_unique<Background>();
    ASSERT_TRUE(back->Load(device)) << "Back.IMG cannot be read from Turntable.TAV";

    // Pause the turn, then switch the colour key on (the holes of the texture open onto the
    // cube's inside), then the depth mode from the z-buffer to none (the inside faces are
    // drawn over the near ones in submission order); B closes the game.
    const std::string script =
        "20 key start down\n20 key start up\n"
        "23 key up down\n23 key up up\n"
        "26 key down down\n26 key down up\n"
        "70 key b down\n";
    TurntableDevice turntable;
    ASSERT_EQ(turntable.Run(script, {22, 25, 28, 66}, 200), 0);
    const Screenshot solid = turntable.Shot(22), keyed = turntable.Shot(25);
    const Screenshot unsorted = turntable.Shot(28), later = turntable.Shot(66);
    ASSERT_EQ(solid.Width(), 240);

    // The cube covers the middle; the sky beside it is the background.
    EXPECT_GT(NotBackground(solid, *back, MIDDLE), MIDDLE.Area() * 9 / 10);
    EXPECT_EQ(NotBackground(solid, *back, CLEAR_SKY), 0);
    EXPECT_GT(NotBackground(solid, *back, MODE_LINES), 40);

    // Each mode key changes the cube and the readout, nothing else.
    EXPECT_GT(Differences(solid, keyed, MIDDLE), 50);
    EXPECT_GT(Differences(solid, keyed, MODE_LINES), 0);
    EXPECT_GT(Differences(keyed, unsorted, MIDDLE), 50);
    EXPECT_GT(Differences(keyed, unsorted, MODE_LINES), 0);
    EXPECT_EQ(NotBackground(unsorted, *back, CLEAR_SKY), 0);

    // Paused, the picture stays; after the first second the frame rate is shown.
    EXPECT_EQ(Differences(unsorted, later, MIDDLE), 0);
    EXPECT_GT(NotBackground(later, *back, RATE_READOUT), 20);
    EXPECT_GT(Differences(unsorted, later, RATE_READOUT), 0);
}
