// tavpak run as a program on small folder trees: round trips, storage choices, nested
// packages, exit codes and the promise that failures leave no output file behind.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>

#include "../io/PackageFixtures.h"
#include "PackageDirectory.h"
#include "TAVDataCodec.h"
#include "TerminalRun.h"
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

// A hand-made package whose root holds a chain of `levels` folders, each inside the last.
std::string NestedFolders(int levels)
{
    tavtest::RawBytes raw;
    struct Open {
        size_t filesRel;
        size_t e;
    };
    std::vector<Open> open;
    for (int depth = 0; depth <= levels; ++depth) {
        raw.Name(depth == 0 ? "" : "d");
        size_t filesRel = raw.Int(0);
        raw.Int(0);  // nextRel, patched below
        raw.Int(depth < levels ? 1 : 0);
        open.push_back({filesRel, raw.Size()});
    }
    // Innermost first: each folder's empty file list, then the word saying it has no sibling.
    for (size_t k = open.size(); k-- > 0;) {
        raw.Patch(open[k].filesRel, int32_t(raw.Size() - open[k].e));
        raw.Int(0);
        raw.Patch(open[k].filesRel + 4, int32_t(raw.Size() - open[k].e));
        raw.Int(0);
    }
    raw.Int(0);  // the root record is at offset 0
    return std::string(raw.bytes.begin(), raw.bytes.end());
}

// Hostile packages must cost time in proportion to their size. Sanitizers slow the tool
// down several times over, and the quadratic cases took tens of seconds.
#if defined(__SANITIZE_ADDRESS__)
constexpr double SECONDS_PER_VERB = 4.0;
#else
constexpr double SECONDS_PER_VERB = 1.0;
#endif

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
    // Runs tavpak and also measures how long it took.
    Outcome TimedTavpak(const std::string& args, double& seconds)
    {
        auto start = std::chrono::steady_clock::now();
        Outcome r = Tavpak(args);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return r;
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
        for (size_t i = 0; i < items.size(); ++i) byPath[tavio::PackageItemPath(items, i)] = items[i];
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

TEST_F(TavpakTest, HostilePackagesCostTimeInProportionToTheirSize)
{
    work.Write("nested.TAV", NestedFolders(20000));
    Bytes flat = tavtest::BuildPackage([](tavpak::PackageWriter& w) {
        for (int i = 0; i < 20000; ++i) w.AddStored("e" + std::to_string(i), tavtest::ToBytes("x"), TAVPKFileEntry::TYPE_STORED);
    });
    work.Write("flat.TAV", std::string(flat.begin(), flat.end()));

    for (const char* verb : {"list nested.TAV", "verify nested.TAV", "extract nested.TAV out-nested"}) {
        double seconds = 0;
        Outcome r = TimedTavpak(verb, seconds);
        EXPECT_EQ(r.code, 1) << verb;
        EXPECT_LT(seconds, SECONDS_PER_VERB) << verb;
        // One line naming the fault, not one per folder.
        EXPECT_EQ(r.err, "tavpak: nested.TAV: folders nested more than 64 levels deep\n") << verb;
    }
    EXPECT_FALSE(fs::exists(work.File("out-nested")));

    // Extracting picks two entries: writing 20,000 files would time the disk, not the tool.
    for (const char* verb : {"list flat.TAV", "verify flat.TAV", "extract flat.TAV out-flat E19999 e7"}) {
        double seconds = 0;
        Outcome r = TimedTavpak(verb, seconds);
        EXPECT_EQ(r.code, 0) << verb << ": " << r.err;
        EXPECT_LT(seconds, SECONDS_PER_VERB) << verb;
    }
    EXPECT_EQ(work.Read("out-flat/e19999"), "x");
    EXPECT_EQ(work.Read("out-flat/e7"), "x");
    EXPECT_FALSE(fs::exists(work.File("out-flat/e8")));
}

// Entries that point outside the package, and a folder hidden by an earlier one of the
// same name: each fault is named for what it is, and a hidden folder once, not per entry.
TEST_F(TavpakTest, VerifyNamesEachFaultOnce)
{
    Bytes pkg = tavtest::BuildPackage([](tavpak::PackageWriter& w) {
        w.AddStored("good.txt", tavtest::ToBytes("good"), TAVPKFileEntry::TYPE_STORED);
        w.AddStored("far.txt", tavtest::ToBytes("far"), TAVPKFileEntry::TYPE_STORED);
        w.AddStored("Img\\a.rle", tavtest::ToBytes("a"), TAVPKFileEntry::TYPE_STORED);
        for (int i = 0; i < 3; ++i)
            w.AddStored("img2\\b" + std::to_string(i), tavtest::ToBytes("b"), TAVPKFileEntry::TYPE_STORED);
    });
    std::string bytes(pkg.begin(), pkg.end());
    // far.txt's offset is pushed past the end, and "img2" becomes "IMG", a second folder
    // of the first one's name (folders are compared ignoring case).
    size_t far = bytes.find("far.txt");
    int32_t offset = 1 << 20;
    std::memcpy(&bytes[far + 8 + 4], &offset, 4);
    bytes.replace(bytes.find("img2"), 4, std::string("IMG\0", 4));
    work.Write("p.TAV", bytes);

    Outcome r = Tavpak("verify p.TAV");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("p.TAV@far.txt: its offset or size lies outside the package"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("p.TAV@IMG: folder is hidden by an earlier folder of the same name, so its 3 entries"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("b0"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("4 of 6 entries failed"), std::string::npos) << r.err;
}

// Names from a package reach the terminal escaped, so a hostile name cannot clear the
// screen or hide the rest of a line.
TEST_F(TavpakTest, ControlBytesInNamesArePrintedEscaped)
{
    Bytes pkg = tavtest::BuildPackage([](tavpak::PackageWriter& w) {
        w.AddStored("abcdefgh", tavtest::ToBytes("x"), TAVPKFileEntry::TYPE_STORED);
    });
    std::string bytes(pkg.begin(), pkg.end());
    bytes.replace(bytes.find("abcdefgh"), 8, "a\x1b[2J\rb\xff");
    work.Write("p.TAV", bytes);

    Outcome list = Tavpak("list p.TAV");
    EXPECT_EQ(list.code, 0) << list.err;
    EXPECT_NE(list.out.find("a\\x1B[2J\\x0Db\\xFF"), std::string::npos) << list.out;
    Outcome extract = Tavpak("extract p.TAV out");
    EXPECT_EQ(extract.code, 1);
    EXPECT_NE(extract.err.find("a\\x1B[2J\\x0Db\\xFF"), std::string::npos) << extract.err;
    for (const Outcome& r : {list, extract})
        for (char c : r.out + r.err) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << int(c);
}

// A symbolic link already inside the target folder is refused, not followed: nothing is
// written where it points.
TEST_F(TavpakTest, ExtractDoesNotFollowLinksInTheTarget)
{
    work.Write("src/img/title.raw", "title");
    work.Write("src/top.txt", "top");
    ASSERT_EQ(Tavpak("create p.TAV src").code, 0);
    fs::create_directories(work.File("target"));
    fs::create_directories(work.File("elsewhere"));
    fs::create_directory_symlink(work.File("elsewhere"), work.File("target/img"));
    fs::create_symlink(work.File("elsewhere/victim.txt"), work.File("target/top.txt"));

    Outcome r = Tavpak("extract p.TAV target");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("p.TAV@img: not extracted: a symbolic link or a file is in the way"), std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::is_empty(work.File("elsewhere")));
    // A link in the way of a file is replaced by the file, never written through.
    EXPECT_FALSE(fs::is_symlink(work.File("target/top.txt")));
    EXPECT_EQ(work.Read("target/top.txt"), "top");
}

// Host names may hold "@": the host file is the longest leading part that exists. What
// cannot be opened is named for what it is.
TEST_F(TavpakTest, PackagesAreFoundByTheirHostName)
{
    MakeSourceTree();
    fs::create_directories(work.File("at@dir"));
    ASSERT_EQ(Tavpak("create at@dir/inner.TAV src").code, 0);
    ASSERT_EQ(Tavpak("create out@er.TAV at@dir").code, 0);
    for (const char* package : {"at@dir/inner.TAV", "out@er.TAV@inner.TAV"}) {
        Outcome list = Tavpak(std::string("list ") + package);
        EXPECT_EQ(list.code, 0) << package << ": " << list.err;
        EXPECT_NE(list.out.find("deep.txt"), std::string::npos) << package;
    }

    struct Case {
        std::string args;
        std::string error;
    };
    const Case cases[] = {
        {"list missing.TAV", "tavpak: missing.TAV: no such file\n"},
        {"list src", "tavpak: src: is a folder, not a file\n"},
        {"verify src/Game.ini@x", "tavpak: src/Game.ini@x: src/Game.ini is not a package\n"},
        {"list out@er.TAV@none.TAV", "tavpak: out@er.TAV@none.TAV: out@er.TAV has no readable entry 'none.TAV'\n"},
        {"pack out@er.TAV p.pk",
         "tavpak: out@er.TAV: cannot pack a host file whose name holds '@' (rename it or link to it)\n"},
    };
    for (const Case& c : cases) {
        Outcome r = Tavpak(c.args);
        EXPECT_EQ(r.code, 1) << c.args;
        EXPECT_EQ(r.err, c.error) << c.args;
    }
}

// Packing a folder shows its progress on a terminal, and only there.
TEST_F(TavpakTest, ProgressShowsOnlyOnATerminal)
{
    for (int i = 0; i < 40; ++i) work.Write("src/f" + std::to_string(i), std::string(1000, char('a' + i % 26)));
    int code = -1;
    std::string terminal = tavtest::RunWithTerminalStderr({TAVPAK_PATH, "create", "t.TAV", "src"}, work.Path(), code);
    EXPECT_EQ(code, 0) << terminal;
    EXPECT_NE(terminal.find("tavpak: packing t.TAV "), std::string::npos) << terminal;
    EXPECT_NE(terminal.find('%'), std::string::npos) << terminal;
    // The line is cleared at the end, so nothing of it stays on the screen.
    EXPECT_EQ(terminal.substr(terminal.size() - 4), "\r\033[K") << terminal;

    Outcome piped = Tavpak("create p.TAV src");
    EXPECT_EQ(piped.code, 0);
    EXPECT_EQ(piped.err, "");
}

}  // namespace
