// tavmod run as a program: what info prints for each kind of module, and its errors and
// exit codes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "ModuleWriters.h"
#include "TestSupport.h"

namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

class Tavmod : public ::testing::Test {
protected:
    tavtest::TempDir dir;

    Outcome Run(const std::string& args)
    {
        std::string cmd = "cd '" + dir.Path() + "' && '" TAVMOD_PATH "' " + args + " >'" +
                          dir.File("out.txt") + "' 2>'" + dir.File("err.txt") + "'";
        int status = std::system(cmd.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir.Read("out.txt"),
                dir.Read("err.txt")};
    }
    void Write(const std::string& name, const modtest::Bytes& b)
    {
        dir.Write(name, std::string(b.begin(), b.end()));
    }
};

TEST_F(Tavmod, InfoPrintsTheModuleFigures)
{
    modtest::ModFile mod;
    mod.songLength = 3;
    mod.orders[1] = 2;
    Write("song.mod", mod.Write());
    modtest::S3mFile s3m;
    s3m.orders = {0, 255};
    s3m.speed = 4;
    s3m.tempo = 150;
    s3m.instruments.resize(2);
    Write("song.s3m", s3m.Write());
    modtest::XmFile xm;
    xm.channels = 12;
    xm.speed = 3;
    xm.bpm = 132;
    modtest::XmInstrument ins;
    ins.samples.resize(3);
    xm.instruments = {ins, modtest::XmInstrument{}};
    Write("song.xm", xm.Write());

    const std::pair<const char*, const char*> cases[] = {
        {"song.mod",
         "format: MOD\nname: Name?\nchannels: 4\norders: 3\npatterns: 3\ninstruments: 31\n"
         "samples: 31\nspeed: 6\ntempo: 125\n"},
        {"song.s3m",
         "format: S3M\nname: s3m song\nchannels: 4\norders: 1\npatterns: 1\ninstruments: 2\n"
         "samples: 2\nspeed: 4\ntempo: 150\n"},
        {"song.xm",
         "format: XM\nname: xm song\nchannels: 12\norders: 1\npatterns: 1\ninstruments: 2\n"
         "samples: 3\nspeed: 3\ntempo: 132\n"},
    };
    for (auto [file, expected] : cases) {
        Outcome o = Run(std::string("info ") + file);
        EXPECT_EQ(o.code, 0) << file << o.err;
        EXPECT_EQ(o.out, expected) << file;
    }
}

TEST_F(Tavmod, ErrorsNameTheFileAndUsageErrorsExitWith2)
{
    dir.Write("text.mod", std::string(3000, 'a'));
    modtest::Bytes damaged = modtest::ModFile().Write();
    damaged.resize(1500);
    Write("cut.mod", damaged);
    struct Case {
        const char* args;
        int code;
        const char* err;
    } cases[] = {
        {"info missing.mod", 1, "tavmod: missing.mod: cannot open"},
        {"info text.mod", 1, "tavmod: text.mod: not a MOD, S3M or XM module"},
        {"info cut.mod", 1, "tavmod: cut.mod: damaged or truncated module"},
        {"info", 2, "tavmod info: expected FILE"},
        {"info a b", 2, "tavmod info:"},
        {"nosuchverb x", 2, "nosuchverb"},
    };
    for (const Case& c : cases) {
        Outcome o = Run(c.args);
        EXPECT_EQ(o.code, c.code) << c.args;
        EXPECT_NE(o.err.find(c.err), std::string::npos) << c.args << ": " << o.err;
        EXPECT_EQ(o.out, "") << c.args;
    }
    Outcome help = Run("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("info"), std::string::npos);
}

}  // namespace
