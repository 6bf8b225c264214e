// tavpak run as a program on small folder trees: round trips, storage choices, nested
// packages, exit codes and the promise that failures leave no output file behind.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

#include "../io/PackageFixtures.h"
#include "PackageDirectory.h"
#include "TAVDataCodec.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using tavtest::Bytes;

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

std::string RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(n, 0);
    for (char& c : s) c = char(rng());
    return s;
}

class TavpakTest : public ::testing::Test {
protected:
    // Runs tavpak with `args` (shell words) in the work folder.
    Outcome Tavpak(const std::string& args)
    {
        std::string cmd = "cd '" + work.Path() + "' && '" TAVPAK_PATH "' " + args + " >'" + logs.File("out") +
                          "' 2>'" + logs.File("err") + "'";
        int status = std::system(cmd.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, logs.Read("out"), logs.Read("err")};
    }
    void MakeSourceTree()
    {
        work.Write("src/Game.ini", "[Game]\nName=Demo\n");
        work.Write("src/readme.txt", std::string(20000, 'r') + "end");
        work.Write("src/noise.bin", RandomBytes(5000, 1));
        work.Write("src/zero.bin", "");
        work.Write("src/img/title.raw", std::string(3000, '\x01'));
        work.Write("src/img/sub/deep.txt", "deep text deep text deep text deep text");
        fs::create_directories(work.File("src/empty"));
    }
    // The listing of a package file in the work folder, keyed by path.
    std::map<std::string, tavio::PackageItem> Listing(const std::string& name)
    {
        std::string bytes = work.Read(name);
        TAVStreamHandle s = TAVOpenByteStream(Bytes(bytes.begin(), bytes.end()));
        std::vector<tavio::PackageItem> items;
        EXPECT_TRUE(tavio::ListPackage(s.get(), items)) << name;
        std::map<std::string, tavio::PackageItem> byPath;
        for (const tavio::PackageItem& item : items) byPath[item.path] = item;
        return byPath;
    }
    // Files in the work folder other than those named.
    std::vector<std::string> Leftovers(std::initializer_list<std::string> expected)
    {
        std::vector<std::string> extra;
        for (const auto& e : fs::directory_iterator(work.Path())) {
            std::string name = e.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end()) extra.push_back(name);
        }
        return extra;
    }

    tavtest::TempDir work;
    tavtest::TempDir logs;
};

TEST_F(TavpakTest, CreateListVerifyExtractRoundTrip)
{
    MakeSourceTree();
    Outcome create = Tavpak("create out.TAV src --memory '*.ini' --store 'img/*.raw'");
    ASSERT_EQ(create.code, 0) << create.err;

    auto items = Listing("out.TAV");
    struct Want {
        const char* path;
        int type;
    };
    const Want want[] = {
        {"Game.ini", TAVPKFileEntry::TYPE_MEMORY},      {"img\\title.raw", TAVPKFileEntry::TYPE_STORED},
        {"readme.txt", TAVPKFileEntry::TYPE_COMPRESSED}, {"noise.bin", TAVPKFileEntry::TYPE_STORED},  // does not compress
        {"zero.bin", TAVPKFileEntry::TYPE_STORED},       {"img\\sub\\deep.txt", TAVPKFileEntry::TYPE_COMPRESSED},
    };
    for (const Want& w : want) {
        ASSERT_TRUE(items.count(w.path)) << w.path;
        EXPECT_EQ(items[w.path].entry.type, w.type) << w.path;
    }
    EXPECT_TRUE(items.count("empty") && items["empty"].folder);

    Outcome list = Tavpak("list out.TAV");
    EXPECT_EQ(list.code, 0) << list.err;
    EXPECT_NE(list.out.find("memory"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("deep.txt"), std::string::npos) << list.out;

    Outcome verify = Tavpak("verify out.TAV");
    EXPECT_EQ(verify.code, 0) << verify.err;
    EXPECT_NE(verify.out.find("6 entries OK"), std::string::npos) << verify.out;

    Outcome extract = Tavpak("extract out.TAV back");
    ASSERT_EQ(extract.code, 0) << extract.err;
    for (const char* file : {"Game.ini", "readme.txt", "noise.bin", "zero.bin", "img/title.raw", "img/sub/deep.txt"})
        EXPECT_EQ(work.Read(std::string("back/") + file), work.Read(std::string("src/") + file)) << file;
    EXPECT_TRUE(fs::is_directory(work.File("back/empty")));
    EXPECT_TRUE(Leftovers({"src", "out.TAV", "back"}).empty());
}

TEST_F(TavpakTest, TheLastMatchingPatternWinsAndMethodsCanBeForced)
{
    MakeSourceTree();
    ASSERT_EQ(Tavpak("create a.TAV src --store '*' --memory 'GAME.*'").code, 0);
    auto a = Listing("a.TAV");
    EXPECT_EQ(a["Game.ini"].entry.type, TAVPKFileEntry::TYPE_MEMORY);
    EXPECT_EQ(a["readme.txt"].entry.type, TAVPKFileEntry::TYPE_STORED);

    ASSERT_EQ(Tavpak("create b.TAV src --method 1").code, 0);
    Outcome list = Tavpak("list b.TAV");
    EXPECT_NE(list.out.find("lz "), std::string::npos) << list.out;
    EXPECT_EQ(list.out.find("deflate"), std::string::npos) << list.out;
}

TEST_F(TavpakTest, NestedPackagesAreListedVerifiedAndExtracted)
{
    MakeSourceTree();
    ASSERT_EQ(Tavpak("create outer/inner.TAV src").code, 1);  // the folder does not exist yet
    fs::create_directories(work.File("outer"));
    ASSERT_EQ(Tavpak("create outer/inner.TAV src").code, 0);
    ASSERT_EQ(Tavpak("create outer.TAV outer").code, 0);

    Outcome list = Tavpak("list outer.TAV@inner.TAV");
    EXPECT_EQ(list.code, 0) << list.err;
    EXPECT_NE(list.out.find("deep.txt"), std::string::npos);
    EXPECT_EQ(Tavpak("verify outer.TAV@INNER.tav").code, 0);

    Outcome extract = Tavpak("extract outer.TAV@inner.TAV part IMG/Sub game.INI");
    ASSERT_EQ(extract.code, 0) << extract.err;
    EXPECT_EQ(work.Read("part/img/sub/deep.txt"), work.Read("src/img/sub/deep.txt"));
    EXPECT_EQ(work.Read("part/Game.ini"), work.Read("src/Game.ini"));
    EXPECT_FALSE(fs::exists(work.File("part/readme.txt")));

    Outcome missing = Tavpak("extract outer.TAV@inner.TAV none Game.ini nothing.bin");
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("nothing.bin: not in the package"), std::string::npos) << missing.err;
    EXPECT_FALSE(fs::exists(work.File("none")));  // nothing is written when a request fails
}

TEST_F(TavpakTest, PackedFilesRoundTrip)
{
    work.Write("data.bin", std::string(50000, 'z') + RandomBytes(50000, 3));
    for (int method = 1; method <= 4; ++method) {
        std::string m = std::to_string(method);
        ASSERT_EQ(Tavpak("pack data.bin data.pk --method " + m).code, 0) << m;
        ASSERT_EQ(Tavpak("unpack data.pk data.out").code, 0) << m;
        EXPECT_EQ(work.Read("data.out"), work.Read("data.bin")) << m;
    }
}

TEST_F(TavpakTest, UsageErrorsExitWith2)
{
    MakeSourceTree();
    for (const char* args : {"", "bogus", "create out.TAV", "create out.TAV src --method 9", "create out.TAV src --frob",
                             "list", "list a b", "pack a", "pack data.bin out.pk --method 0", "unpack x"}) {
        Outcome r = Tavpak(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_FALSE(r.err.empty()) << args;
    }
    EXPECT_EQ(Tavpak("--help").code, 0);
    EXPECT_EQ(Tavpak("extract --help").code, 0);
    EXPECT_TRUE(Leftovers({"src"}).empty());
}

TEST_F(TavpakTest, FailuresNameTheFileAndLeaveNoOutput)
{
    MakeSourceTree();
    work.Write("random.bin", RandomBytes(3000, 5));
    work.Write("bad/user@host.txt", "an '@' cannot be addressed in a package");
    work.Write("keep.TAV", "previous content");

    struct Case {
        std::string args;
        std::string fileInError;
        const char* output;
    };
    const Case cases[] = {
        {"create new.TAV missing_dir", "missing_dir", "new.TAV"},
        {"create keep.TAV bad", "user@host.txt", nullptr},
        {"list missing.TAV", "missing.TAV", nullptr},
        {"list random.bin", "random.bin", nullptr},
        {"verify random.bin", "random.bin", nullptr},
        {"extract random.bin dir", "random.bin", "dir"},
        {"pack missing.bin p.pk", "missing.bin", "p.pk"},
        {"unpack random.bin u.bin", "random.bin", "u.bin"},
        {"unpack keep.TAV u.bin", "keep.TAV", "u.bin"},
    };
    for (const Case& c : cases) {
        Outcome r = Tavpak(c.args);
        EXPECT_EQ(r.code, 1) << c.args;
        EXPECT_NE(r.err.find(c.fileInError), std::string::npos) << c.args << ": " << r.err;
        if (c.output) {
            EXPECT_FALSE(fs::exists(work.File(c.output))) << c.args;
        }
    }
    EXPECT_EQ(work.Read("keep.TAV"), "previous content");
    EXPECT_TRUE(Leftovers({"src", "random.bin", "bad", "keep.TAV"}).empty());
}

TEST_F(TavpakTest, VerifyReportsDamagedEntries)
{
    work.Write("src/text.txt", std::string(10000, 't'));
    work.Write("src/other.txt", std::string(10000, 'o'));
    ASSERT_EQ(Tavpak("create p.TAV src").code, 0);
    auto items = Listing("p.TAV");
    std::string bytes = work.Read("p.TAV");
    int at = items["text.txt"].entry.offset;
    for (int i = 12; i < 30; ++i) bytes[size_t(at + i)] ^= 0x55;  // inside its first block
    work.Write("p.TAV", bytes);

    Outcome verify = Tavpak("verify p.TAV");
    EXPECT_EQ(verify.code, 1);
    EXPECT_NE(verify.err.find("p.TAV@text.txt"), std::string::npos) << verify.err;
    EXPECT_EQ(verify.err.find("other.txt"), std::string::npos) << verify.err;
}

// A package made by hand whose folder is named "..": extracting must not write outside
// the target folder.
TEST_F(TavpakTest, ExtractRefusesNamesThatClimbOut)
{
    tavtest::RawBytes raw;
    raw.Append("evil", 4);
    size_t root = raw.Name("");
    raw.Int(0);
    size_t rootNext = raw.Int(0);
    raw.Int(1);
    size_t rootE = raw.Size();
    raw.Name("..");
    size_t filesRel = raw.Int(0);
    size_t nextRel = raw.Int(0);
    raw.Int(0);
    size_t e = raw.Size();
    raw.Patch(filesRel, int32_t(raw.Size() - e));
    raw.Int(1);
    raw.Name("escaped.txt");
    raw.Entry(0, 4, TAVPKFileEntry::TYPE_STORED);
    raw.Int(0);
    raw.Patch(nextRel, int32_t(raw.Size() - e));
    raw.Int(0);  // no sibling
    raw.Patch(root + 4, int32_t(raw.Size() - rootE));  // the root's (empty) file list
    raw.Int(0);
    raw.Patch(rootNext, int32_t(raw.Size() - rootE));
    raw.Int(0);
    raw.Int(int32_t(root));
    work.Write("evil.TAV", std::string(raw.bytes.begin(), raw.bytes.end()));

    fs::create_directories(work.File("inner/target"));
    Outcome r = Tavpak("extract evil.TAV inner/target");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("not extracted"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(work.File("inner/escaped.txt")));
}

}  // namespace
