/*
 * Tests how device paths map onto a host folder set with SetDeviceRoot. Existing path parts match
 * real names regardless of case, new parts keep the case given, and "." and ".." are resolved
 * without leaving the root. Streams open through the same mapping, and relative paths with no root
 * start at the current folder. Wildcard matching and UTF-8/UTF-16 conversion with replacement
 * characters are checked as well.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TAVStream.h"
#include "TestSupport.h"
#include "platform/Files.h"
#include "platform/Utf.h"

namespace {

class DeviceFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Write("Vell/Bin/Vorela.ini", "launcher");
        dir.Write("Vell/Game/Tetris.ini", "game");
        // The root is set only after the files exist, and TearDown clears it so that later tests
        // see no device root.
        tavplat::SetDeviceRoot(dir.Path());
    }
    void TearDown() override { tavplat::SetDeviceRoot(""); }
    tavtest::TempDir dir;
};

TEST_F(DeviceFilesTest, DevicePathsMapUnderTheRootIgnoringCase)
{
    struct Case {
        std::u16string path;
        std::string host;
    };
    const Case cases[] = {
        {u"\\Vell\\Bin\\Vorela.ini", "/Vell/Bin/Vorela.ini"},
        {u"\\VELL\\bin\\VORELA.INI", "/Vell/Bin/Vorela.ini"},
        {u"vell/game/tetris.INI", "/Vell/Game/Tetris.ini"},   // relative: from the root
        {u"\\Vell\\Game\\New.ini", "/Vell/Game/New.ini"},      // a new file keeps its case
        {u"\\vell\\NewDir\\A.txt", "/Vell/NewDir/A.txt"},
        {u"\\..\\..\\Vell\\.\\Bin\\..\\Bin", "/Vell/Bin"},     // cannot climb above the root
        {u"\\", ""},
    };
    // An expected host part of "" means the path maps to the root folder itself.
    for (const Case& c : cases)
        EXPECT_EQ(tavplat::HostPath(c.path), dir.Path() + c.host) << tavplat::ToUtf8(c.path);
}

TEST_F(DeviceFilesTest, HostPathsAreTakenAsTheyStand)
{
    std::string absolute = dir.File("Vell/Bin/Vorela.ini");
    // A path that is already absolute on the host comes back unchanged.
    EXPECT_EQ(tavplat::HostPath(tavplat::FromUtf8(absolute)), absolute);
}

TEST_F(DeviceFilesTest, StreamsOpenDevicePaths)
{
    TAVStream* s = TAVStream::CreateStream(u"\\vell\\BIN\\vorela.INI", 0);
    ASSERT_NE(s, nullptr);
    char buf[16] = {};
    // The file's eight bytes are read; buf is zeroed beforehand so the string compare works.
    EXPECT_EQ(s->Read(buf, 1, 16), 8);
    EXPECT_STREQ(buf, "launcher");
    s->Close();

    // Mode 1 creates the file but creates no missing folders, so this fails until xxSave exists.
    s = TAVStream::CreateStream(u"xxSave\\Score.dat", 1);
    EXPECT_EQ(s, nullptr);  // the folder does not exist
    std::filesystem::create_directory(dir.File("xxSave"));
    // The folder is then found despite the different case, and the new file is created in it.
    s = TAVStream::CreateStream(u"XXSAVE\\Score.dat", 1);
    ASSERT_NE(s, nullptr);
    s->Close();
    EXPECT_TRUE(std::filesystem::exists(dir.File("xxSave/Score.dat")));
}

TEST(HostFilesTest, WithoutADeviceRelativePathsStartAtTheCurrentFolder)
{
    tavtest::TempDir dir;
    dir.Write("Data/Pic.bin", "p");
    auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    // With no root, existing names still match regardless of case but the result stays relative,
    // and ".." is kept as it stands.
    EXPECT_EQ(tavplat::HostPath(u"data\\PIC.BIN"), "Data/Pic.bin");
    EXPECT_EQ(tavplat::HostPath(u"..\\x"), "../x");
    std::filesystem::current_path(cwd);
}

TEST(WildcardTest, MatchesLikeTheDeviceShell)
{
    struct Case {
        std::u16string pattern, name;
        bool match;
    };
    const Case cases[] = {
        {u"*.ini", u"Game.INI", true},   {u"*.ini", u"game.ini.bak", false},
        {u"?ame.*", u"Game.ini", true},  {u"?ame.*", u"ame.ini", false},
        {u"*", u"", true},               {u"a*b*c", u"aXbYbZc", true},
        {u"a*b*c", u"aXbYbZ", false},    {u"**x", u"abcx", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tavplat::WildcardMatch(c.pattern, c.name), c.match)
            << tavplat::ToUtf8(c.pattern) << " vs " << tavplat::ToUtf8(c.name);
}

TEST(UtfTest, RoundTripsAndReplacesInvalidInput)
{
    std::u16string text = u"Grüße \u4E16\U0001F600";
    EXPECT_EQ(tavplat::FromUtf8(tavplat::ToUtf8(text)), text);
    // Each invalid or unfinished byte becomes U+FFFD, so the cut-off sequence E4 B8 gives two of
    // them.
    EXPECT_EQ(tavplat::FromUtf8("a\xFF" "b\xE4\xB8"), u"a\uFFFDb\uFFFD\uFFFD");
    // A lone high surrogate becomes U+FFFD, written as EF BF BD.
    EXPECT_EQ(tavplat::ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
}

}  // namespace
