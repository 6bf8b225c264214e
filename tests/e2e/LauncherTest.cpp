// The real host starting at the launcher: the fade-in, the game list with its icons, the
// choice of a game by keys and stylus, "Loading...", a game's close returning to the
// launcher, and the close button ending the host. Each run uses a copy of the demo
// device holding a known set of games, so the rows do not depend on what else the build
// installs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "DemoDevice.h"
#include "DemoRun.h"
#include "GalleryApp.h"
#include "LightsApp.h"
#include "SharedPalette.h"
#include "TestSupport.h"

using namespace tave2e;
namespace fs = std::filesystem;

namespace {

// Idle turns last 20 ms: the fade-in (1000 ms) is over after 50 turns, a fade-out
// (500 ms) after 25, and the loading screen shows for six more turns.
constexpr int FADED_IN = 60;

// Where the launcher draws a row's icon: the menu sits at (6, 36) with 26-pixel lines and
// centres the 22-pixel icons in them.
constexpr int ICON_X = 6;
int IconY(int row)
{
    return 36 + 2 + 26 * row;
}

using namespace tavkit::pal;
// The fill of a dark Lights Out tile.
constexpr uint32_t DARK_TILE = Cube(0, 0, 2);

// Screen point of a canvas point.
std::string Point(int x, int y)
{
    return std::to_string(x + 16) + " " + std::to_string(y + 25);
}

std::string Tap(int frame, int x, int y)
{
    return std::to_string(frame) + " pen down " + Point(x, y) + "\n" + std::to_string(frame + 1) + " pen up " +
           Point(x, y) + "\n";
}

std::string Press(int frame, const std::string& key)
{
    return std::to_string(frame) + " key " + key + " down\n" + std::to_string(frame + 1) + " key " + key + " up\n";
}

int CountColour(const Screenshot& shot, Rgb colour, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) n += shot.Canvas(x, y) == colour;
    return n;
}

int MaxChannel(const Screenshot& shot)
{
    int most = 0;
    for (int y = 0; y < 280; ++y)
        for (int x = 0; x < 208; ++x) {
            Rgb c = shot.Canvas(x, y);
            most = std::max({most, int(c.r), int(c.g), int(c.b)});
        }
    return most;
}

// A copy of the demo device with only the Gallery, Lights Out and Star Catch in the game
// folder, and with `saved` descriptors (copies of Lights Out's) in the second folder.
class LauncherDevice {
public:
    explicit LauncherDevice(const std::vector<std::string>& saved = {}, const std::string& broken = "",
                            bool noGames = false)
    {
        fs::copy(DemoDevice::Root(), dir_.Path(), fs::copy_options::recursive);
        for (const auto& entry : fs::directory_iterator(dir_.File("Vell/Game"))) {
            std::string name = entry.path().filename().string();
            if (entry.path().extension() == ".ini" &&
                (noGames || (name != "Gallery.ini" && name != "LightsOut.ini" && name != "StarCatch.ini")))
                fs::remove(entry.path());
        }
        for (const std::string& name : saved)
            fs::copy_file(dir_.File("Vell/Game/LightsOut.ini"), dir_.File("xxSave/" + name + ".ini"));
        // A descriptor whose module library is missing.
        if (!broken.empty())
            dir_.Write("xxSave/" + broken + ".ini", "<Game>\nTAV = \\\\Vell\\\\Game\\\\LightsOut.TAV\nDLL = Missing.dll\n");
    }
    RunStart Start() const { return RunStart{dir_.Path(), ""}; }

private:
    tavtest::TempDir dir_;
};

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        bool ok = device_.Load(error);
        ok = ok && device_.LoadPackageImage("/Vell/Game/Gallery.TAV", "Icon.RLE", "Gallery", error);
        ok = ok && device_.LoadPackageImage("/Vell/Game/LightsOut.TAV", "Icon.RLE", "LightsOut", error);
        ok = ok && device_.LoadPackageImage("/Vell/Game/StarCatch.TAV", "Icon.RLE", "StarCatch", error);
        ASSERT_TRUE(ok) << error;
    }

    Rgb Colour(uint32_t index) const { return device_.ScreenColour(index); }

    bool ShowsLauncher(const Screenshot& shot) const
    {
        // The title bar's yellow lettering.
        return CountColour(shot, Colour(YELLOW), 0, 0, 207, 31) > 100;
    }
    bool ShowsLightsOut(const Screenshot& shot) const
    {
        // Every tile's centre shows a lamp: lit (white) or dark.
        for (int y = 0; y < lights::LightsBoard::SIZE; ++y)
            for (int x = 0; x < lights::LightsBoard::SIZE; ++x) {
                Rgb c = shot.Canvas(lights::BOARD_X + x * lights::TILE + 16, lights::BOARD_Y + y * lights::TILE + 16);
                if (!(c == Colour(WHITE) || c == Colour(DARK_TILE))) return false;
            }
        return true;
    }
    bool ShowsGallery(const Screenshot& shot) const
    {
        // The stripes behind the large picture.
        return shot.Canvas(gallery::PREVIEW_LEFT, gallery::PREVIEW_TOP) == Colour(GREY) &&
               shot.Canvas(gallery::PREVIEW_LEFT, gallery::PREVIEW_TOP + 5) == Colour(NAVY);
    }

    DemoDevice device_;
};

TEST_F(LauncherTest, FadesInFromBlack)
{
    LauncherDevice dev;
    DemoRun run(dev.Start(), "", {1, FADED_IN, FADED_IN + 20}, FADED_IN + 20);
    EXPECT_LT(MaxChannel(run.Shot(1)), 40) << "the first frame is nearly black";
    Screenshot settled = run.Shot(FADED_IN);
    EXPECT_TRUE(ShowsLauncher(settled));
    EXPECT_TRUE(settled.SameCanvasArea(run.Shot(FADED_IN + 20), 0, 0, 207, 279)) << "the fade is over";
}

TEST_F(LauncherTest, RowsFollowTheFoldersWithTheirIcons)
{
    LauncherDevice dev({"Lights2"});
    // The selected row's icon is drawn plainly; move the selection over every row.
    const std::string expected[] = {"Gallery", "LightsOut", "StarCatch", "LightsOut"};
    std::string script;
    std::vector<int> shots;
    for (int row = 0; row < 4; ++row) {
        if (row > 0) script += Press(FADED_IN + 10 * row, "down");
        shots.push_back(FADED_IN + 10 * row + 5);
    }
    DemoRun run(dev.Start(), script, shots, shots.back());
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(device_.Mismatches(run.Shot(shots[row]), expected[row], ICON_X, IconY(row)), 0)
            << "row " << row << " should show the icon of " << expected[row];
}

TEST_F(LauncherTest, ChoosesAGameThenReturnsWhenItCloses)
{
    LauncherDevice dev;
    // Down then A: the second row, Lights Out. Its B closes it again.
    std::string script = Press(FADED_IN, "down") + Press(FADED_IN + 2, "a") + "160 key b down\n";
    const int fadedOut = FADED_IN + 2 + 25, loading = fadedOut + 3, inGame = 150, backHome = 160 + 70;
    DemoRun run(dev.Start(), script, {loading, inGame, backHome}, backHome);
    EXPECT_EQ(run.ExitCode(), 0);

    Screenshot loadingShot = run.Shot(loading);
    EXPECT_GT(CountColour(loadingShot, Colour(RED), 6, 3, 100, 20), 20) << "\"Loading...\" in red";
    EXPECT_EQ(CountColour(loadingShot, Colour(BLACK), 0, 30, 207, 279), 208 * 250) << "a cleared canvas below it";

    EXPECT_TRUE(ShowsLightsOut(run.Shot(inGame)));
    EXPECT_TRUE(ShowsLauncher(run.Shot(backHome))) << "closing the game returns to the launcher";
}

TEST_F(LauncherTest, KeyADuringTheFadeInStartsTheSelectedGame)
{
    LauncherDevice dev;
    DemoRun run(dev.Start(), Press(5, "a"), {120}, 120);
    EXPECT_TRUE(ShowsGallery(run.Shot(120)));
}

TEST_F(LauncherTest, CloseButtonEndsTheHost)
{
    LauncherDevice dev;
    // The close button's face lies at (115, 250) once the bar has slid up.
    DemoRun run(dev.Start(), Tap(FADED_IN, 159, 265), {FADED_IN + 30, 300}, 400);
    EXPECT_EQ(run.ExitCode(), 0);
    EXPECT_EQ(MaxChannel(run.Shot(FADED_IN + 30)), 0) << "a blank canvas while closing";
    EXPECT_FALSE(run.HasShot(300)) << "the host ended";
}

TEST_F(LauncherTest, AGameThatCannotStartLeadsBackToTheLauncher)
{
    LauncherDevice dev({}, "Broken");
    // The fourth row, after the three games.
    std::string script = Press(FADED_IN, "down") + Press(FADED_IN + 2, "down") + Press(FADED_IN + 4, "down") +
                         Press(FADED_IN + 6, "a");
    DemoRun run(dev.Start(), script, {200}, 200);
    EXPECT_EQ(run.ExitCode(), 0);
    EXPECT_TRUE(ShowsLauncher(run.Shot(200)));
}

TEST_F(LauncherTest, WithoutGamesStartAndAChooseNothing)
{
    LauncherDevice dev({}, "", true);
    // START's face lies at (5, 250) once the bar has slid up.
    DemoRun run(dev.Start(), Tap(FADED_IN, 49, 265) + Press(FADED_IN + 5, "a"), {FADED_IN - 1, 150}, 150);
    EXPECT_TRUE(ShowsLauncher(run.Shot(150)));
    EXPECT_TRUE(run.Shot(FADED_IN - 1).SameCanvasArea(run.Shot(150), 0, 0, 207, 279)) << "nothing moved";
}

TEST_F(LauncherTest, TapBelowTheLastRowDoesNothing)
{
    LauncherDevice dev;
    // Three rows; the sixth line is empty.
    DemoRun run(dev.Start(), Tap(FADED_IN, 60, 36 + 26 * 5 + 10), {FADED_IN - 1, FADED_IN + 5, 150}, 150);
    EXPECT_TRUE(run.Shot(FADED_IN - 1).SameCanvasArea(run.Shot(FADED_IN + 5), 0, 0, 207, 279));
    EXPECT_TRUE(ShowsLauncher(run.Shot(150))) << "no game started";
}

}  // namespace
