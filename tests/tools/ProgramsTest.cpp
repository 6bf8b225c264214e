// Every program of the system (the host and the content tools) answers --version from the
// build's one version number and reports a usage error the same way: one line naming the
// problem, one pointing at the help, exit code 2.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "TavVersion.h"
#include "TestSupport.h"

namespace {

struct Program {
    const char* name;
    const char* path;
    const char* badLine;   // a command line with a usage error
    const char* problem;   // the first line it must print
};

const Program PROGRAMS[] = {
    {"TGSWinCE", TGSWINCE_PATH, "--scale 9", "TGSWinCE: --scale takes a number from 1 to 8, not '9'"},
    {"TGSWinCE", TGSWINCE_PATH, "--frob", "TGSWinCE: unknown option --frob"},
    {"TGSWinCE", TGSWINCE_PATH, "--headless stray", "TGSWinCE: unexpected argument 'stray'"},
    {"tavpak", TAVPAK_PATH, "create --method x a.TAV dir", "tavpak create: --method must be 1, 2, 3 or 4"},
    {"tavpak", TAVPAK_PATH, "list", "tavpak list: expected PKG, got 0 arguments"},
    {"tavimg", TAVIMG_PATH, "img --format 7 in.png out.img", "tavimg img: --format must be 8, 12, 15, 16 or 32"},
    {"tavfont", TAVFONT_PATH, "build f.ttf out.tft --size x", "tavfont build: --size must be a whole number from 1 to 512"},
    {"tavsnd", TAVSND_PATH, "item --codec mp3 in.wav out.snd", "tavsnd item: --codec needs pcm or adpcm"},
    {"tavsnd", TAVSND_PATH, "frobnicate", "tavsnd: unknown command 'frobnicate'"},
    {"tavmod", TAVMOD_PATH, "table", "tavmod table: expected OUT, got 0 arguments"},
};

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome RunProgram(const tavtest::TempDir& dir, const std::string& path, const std::string& args)
{
    std::string cmd = "cd '" + dir.Path() + "' && '" + path + "' " + args + " >'" + dir.File("out") + "' 2>'" +
                      dir.File("err") + "'";
    int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir.Read("out"), dir.Read("err")};
}

TEST(Programs, AnswerVersionFromTheBuild)
{
    tavtest::TempDir dir;
    for (const Program& p : PROGRAMS) {
        Outcome r = RunProgram(dir, p.path, "--version");
        EXPECT_EQ(r.code, 0) << p.name;
        EXPECT_EQ(r.out, std::string(p.name) + " (Tavro Vell) " TAV_VERSION "\n") << p.name;
        EXPECT_EQ(r.err, "") << p.name;
    }
}

TEST(Programs, ReportUsageErrorsAlike)
{
    tavtest::TempDir dir;
    for (const Program& p : PROGRAMS) {
        Outcome r = RunProgram(dir, p.path, p.badLine);
        EXPECT_EQ(r.code, 2) << p.name << " " << p.badLine;
        size_t end = r.err.find('\n');
        ASSERT_NE(end, std::string::npos) << p.name << " " << p.badLine;
        if (*p.problem) {
            EXPECT_EQ(r.err.substr(0, end), p.problem) << p.badLine;
        }
        // The second and last line points at the help of what was run.
        std::string where = r.err.substr(0, r.err.find(':'));
        EXPECT_EQ(r.err.substr(end + 1), "Try --help (" + where + " --help)\n") << p.name << " " << p.badLine;
    }
}

}  // namespace
