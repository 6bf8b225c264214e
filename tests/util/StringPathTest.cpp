/*
 * Tests TAVString's path helpers on backslash-separated paths. The getters split a path into file
 * name, extension and folder parts. operator*= appends a relative path to a base and resolves each
 * leading ..\, and operator/ expresses a path relative to a base folder. The last test joins each
 * relative result back onto its base to check that the two operators undo each other.
 */
#include <gtest/gtest.h>

#include <string>

#include "TAVString.h"

namespace {

using std::u16string;

u16string Text(const TAVString& s)
{
    return u16string(s.c_str());
}

std::string Narrow(const wchar* s)
{
    return std::string(s, s + TAVTextUtil::Strlen(s));
}

// One input path, with the expected result of each of the six getters applied to it.
struct PartsCase {
    const wchar* path;
    const wchar* fileName;
    const wchar* fileNameNoExt;
    const wchar* filePath;
    const wchar* fileExt;
    const wchar* firstFolder;
    const wchar* subFirstFolder;
};

TEST(StringPathTest, SplitsAPathIntoItsParts)
{
    // In a/b/c.txt there is no backslash, so the file path is empty and the file name is the whole
    // string, while the first folder still stops at the first /.
    const PartsCase cases[] = {
        // "@" ends a package name like "\" ends a folder; the later one wins.
        {u"data\\pack.pak@img\\title.rle", u"title.rle", u"title", u"data\\pack.pak@img\\", u"rle",
         u"data", u"pack.pak@img\\title.rle"},
        {u"pack.pak@title.rle", u"title.rle", u"title", u"pack.pak@", u"rle", u"",
         u"pack.pak@title.rle"},
        {u"\\Vell\\Bin\\Vorela.ini", u"Vorela.ini", u"Vorela", u"\\Vell\\Bin\\", u"ini", u"",
         u"Vell\\Bin\\Vorela.ini"},
        // The extension is taken from the whole string, across separators.
        {u"a.b\\c", u"c", u"c", u"a.b\\", u"b\\c", u"a.b", u"c"},
        // "\" is looked for before "/" for the first folder; "/" never ends a file path.
        {u"a/b\\c", u"c", u"c", u"a/b\\", u"", u"a/b", u"c"},
        {u"a/b/c.txt", u"a/b/c.txt", u"a/b/c", u"", u"txt", u"a", u"b/c.txt"},
        {u"abc", u"abc", u"abc", u"", u"", u"", u"abc"},
        {u"dir\\", u"", u"", u"dir\\", u"", u"dir", u""},
        {u"archive.tar.gz", u"archive.tar.gz", u"archive.tar", u"", u"gz", u"", u"archive.tar.gz"},
        {u"", u"", u"", u"", u"", u"", u""},
    };
    for (const PartsCase& c : cases) {
        TAVString s(c.path);
        // Labels every failed expectation below with the path under test.
        SCOPED_TRACE(Narrow(c.path));
        EXPECT_EQ(Text(s.GetFileName()), c.fileName);
        EXPECT_EQ(Text(s.GetFileNameNoExt()), c.fileNameNoExt);
        EXPECT_EQ(Text(s.GetFilePath()), c.filePath);
        EXPECT_EQ(Text(s.GetFileExt()), c.fileExt);
        EXPECT_EQ(Text(s.GetFirstFolder()), c.firstFolder);
        EXPECT_EQ(Text(s.SubFirstFolder()), c.subFirstFolder);
    }
}

struct JoinCase {
    const wchar* base;
    const wchar* relative;
    const wchar* expected;
};

TEST(StringPathTest, JoinsRelativePaths)
{
    const JoinCase cases[] = {
        {u"a\\b", u"c", u"a\\b\\c"},
        {u"a\\b\\", u"c", u"a\\b\\c"},
        {u"", u"c", u"c"},
        {u"a\\b", u"", u"a\\b\\"},
        {u"a\\b", u"..\\c", u"a\\c"},
        {u"a\\b\\c\\", u"..\\..\\d", u"a\\d"},
        {u"c:\\games", u"..\\x", u"c:\\x"},
        // Climbing out of the first folder leaves the rest of the relative path alone.
        {u"a\\b", u"..\\..\\c", u"c"},
        {u"a", u"..\\c", u"c"},
        {u"a\\b", u"..\\..\\..\\x", u"..\\x"},
        // Absolute paths replace the base.
        {u"a\\b", u"\\root\\x", u"\\root\\x"},
        {u"a\\b", u"c:\\x", u"c:\\x"},
        {u"\\", u"x", u"x"},
        {u"a\\b", u".\\c", u"a\\b\\.\\c"},  // only "..\" is understood
    };
    for (const JoinCase& c : cases) {
        TAVString s(c.base);
        // *= changes s in place and returns s itself.
        TAVString& result = (s *= c.relative);
        EXPECT_EQ(&result, &s);
        EXPECT_EQ(Text(s), c.expected) << Narrow(c.base) << " *= " << Narrow(c.relative);
    }
}

TEST(StringPathTest, JoiningAPartOfItself)
{
    TAVString s(u"a\\b");
    // The argument points at the b inside s and must be read before s is rewritten, so the result
    // ends in b twice.
    s *= s.c_str() + 2;
    EXPECT_EQ(Text(s), u"a\\b\\b");
}

struct RelativeCase {
    const wchar* path;
    const wchar* base;
    const wchar* expected;
};

TEST(StringPathTest, ExpressesAPathRelativeToAFolder)
{
    const RelativeCase cases[] = {
        {u"a\\b\\c.txt", u"a\\d", u"..\\b\\c.txt"},
        {u"a\\b\\c.txt", u"a\\b\\", u"c.txt"},
        {u"a\\b\\c.txt", u"a\\b", u"c.txt"},
        {u"a\\b", u"a\\b\\", u"..\\b"},
        {u"\\a\\b\\c", u"\\a\\x\\y", u"..\\..\\b\\c"},
        {u"\\a\\b", u"\\", u"a\\b"},
        {u"x\\y", u"x", u"y"},  // a one-letter folder is a folder too
        {u"a\\b\\c.txt", u"", u"a\\b\\c.txt"},
        {u"", u"a", u""},
        // One rooted, one not: nothing in common to express.
        {u"\\a\\b", u"a\\", u"\\a\\b"},
        {u"a\\b", u"\\", u"a\\b"},
        // Drives.
        {u"c:\\a\\b", u"d:\\a\\", u"c:\\a\\b"},
        {u"c:\\a\\b", u"c:\\a\\", u"b"},
        {u"c:\\a\\b\\f", u"c:\\a\\x", u"..\\b\\f"},
        {u"c:\\a\\b", u"c:\\x\\", u"c:\\a\\b"},  // different top folders stay absolute
        {u"\\a\\b", u"c:\\a\\", u"b"},          // a rooted path takes the other's drive
        {u"c:\\a\\b", u"\\a\\", u"b"},
    };
    for (const RelativeCase& c : cases) {
        TAVString path(c.path);
        TAVString base(c.base);
        EXPECT_EQ(Text(path / base), c.expected) << Narrow(c.path) << " / " << Narrow(c.base);
        EXPECT_EQ(Text(path), c.path);  // the operands are left as they were
        EXPECT_EQ(Text(base), c.base);
    }
}

TEST(StringPathTest, JoinUndoesRelative)
{
    // The expected field is unused here. Joining the relative path back onto its base must give
    // the original, as a\d with ..\b\c.txt gives a\b\c.txt.
    const RelativeCase cases[] = {
        {u"a\\b\\c.txt", u"a\\d", nullptr},
        {u"\\games\\x\\y\\z.ini", u"\\games\\x\\w\\v", nullptr},
        {u"data\\img\\t.rle", u"data", nullptr},
    };
    for (const RelativeCase& c : cases) {
        TAVString path(c.path);
        TAVString base(c.base);
        TAVString rejoined(c.base);
        rejoined *= (path / base).c_str();
        EXPECT_EQ(Text(rejoined), c.path);
    }
}

}  // namespace
