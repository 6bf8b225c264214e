/*
 * Checks TAVFindFile against a temporary tree: wildcard matching that ignores case, attribute
 * masks, a pattern naming one entry, searches that find nothing, package paths, and device paths
 * resolved under a root. Collect drives FindFirst and then FindNext until the name comes back
 * empty, then closes the finder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>

#include "TAVFindFile.h"
#include "TestSupport.h"
#include "platform/Files.h"

namespace {

// A null finder yields an empty set. The loop ends on an empty name, after which status must be -1
// and attributes 0.
std::set<std::u16string> Collect(const std::u16string& pattern, uint32_t mask)
{
    std::set<std::u16string> names;
    TAVFindFile* f = TAVFindFile::FindFirst(TAVString(pattern.c_str()), mask);
    if (!f) return names;
    while (f->name.Length() > 0) {
        names.insert(f->name.c_str());
        f->FindNext();
    }
    EXPECT_EQ(f->status, -1);
    EXPECT_EQ(f->attributes, 0);
    f->Close();
    return names;
}

class FindFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Game holds two .ini files, a hidden .ini, a .txt file and the Sub folder. Empty holds no
        // .ini files.
        dir.Write("Game/Tetris.INI", "x");
        dir.Write("Game/snake.ini", "x");
        dir.Write("Game/readme.txt", "x");
        dir.Write("Game/.hidden.ini", "x");
        dir.Write("Game/Sub/inner.ini", "x");
        dir.Write("Empty/readme.txt", "x");
    }
    tavtest::TempDir dir;
};

TEST_F(FindFileTest, WildcardsMatchIgnoringCase)
{
    std::u16string game = dir.U16("Game/");
    // Mask 0 includes hidden files and folders. "*.*" returns all 5 entries, so it also matches
    // "Sub", which has no dot.
    EXPECT_EQ(Collect(game + u"*.ini", 0),
              (std::set<std::u16string>{u".hidden.ini", u"Tetris.INI", u"snake.ini"}));
    EXPECT_EQ(Collect(game + u"?NAKE.*", 0), (std::set<std::u16string>{u"snake.ini"}));
    EXPECT_EQ(Collect(game + u"*.*", 0).size(), 5u);
}

TEST_F(FindFileTest, MaskSelectsAttributeClasses)
{
    std::u16string game = dir.U16("Game/");
    // A non-zero mask keeps only entries of the given classes: the folder alone, the hidden file
    // alone, or the file made read-only by chmod.
    EXPECT_EQ(Collect(game + u"*", TAVFindFile::ATTR_DIRECTORY), (std::set<std::u16string>{u"Sub"}));
    EXPECT_EQ(Collect(game + u"*", TAVFindFile::ATTR_FILE | TAVFindFile::ATTR_HIDDEN),
              (std::set<std::u16string>{u".hidden.ini"}));
    chmod(dir.File("Game/readme.txt").c_str(), 0444);
    EXPECT_EQ(Collect(game + u"*", TAVFindFile::ATTR_READONLY), (std::set<std::u16string>{u"readme.txt"}));
}

TEST_F(FindFileTest, FirstEntryCarriesItsClass)
{
    // A pattern without wildcards finds that entry itself, with status 0 and its class in
    // attributes.
    TAVFindFile* f = TAVFindFile::FindFirst(TAVString(dir.U16("Game/Sub").c_str()), 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::u16string(f->name.c_str()), u"Sub");
    EXPECT_EQ(f->attributes, TAVFindFile::ATTR_DIRECTORY);
    EXPECT_EQ(f->status, 0);
    f->Close();
}

TEST_F(FindFileTest, NothingFoundGivesAnEmptyFinderNotNull)
{
    // An empty match and a missing folder both give a non-null finder that has already ended.
    for (const std::u16string& pattern : {dir.U16("Empty/*.ini"), dir.U16("Missing/*.ini")}) {
        TAVFindFile* f = TAVFindFile::FindFirst(TAVString(pattern.c_str()), 0);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->name.Length(), 0);
        EXPECT_EQ(f->status, -1);
        f->FindNext();  // stays ended
        EXPECT_EQ(f->name.Length(), 0);
        f->Close();
    }
}

TEST_F(FindFileTest, PackagePathsCannotBeListed)
{
    // A path naming an entry inside a package returns null instead of a finder.
    EXPECT_EQ(TAVFindFile::FindFirst(TAVString(u"data.pak@img\\*.rle"), 0), nullptr);
}

TEST_F(FindFileTest, DevicePathsSearchUnderTheRoot)
{
    // Backslash paths, with or without a leading backslash, are searched under the device root
    // with case ignored. The root is reset at the end.
    tavplat::SetDeviceRoot(dir.Path());
    EXPECT_EQ(Collect(u"\\GAME\\*.INI", 0).size(), 3u);
    EXPECT_EQ(Collect(u"game\\sub\\*.ini", 0), (std::set<std::u16string>{u"inner.ini"}));
    tavplat::SetDeviceRoot("");
}

}  // namespace
