// The command-line frame shared by the tools.
#include <gtest/gtest.h>

#include "CommandLine.h"
#include "TavVersion.h"

namespace {

using tavtool::Args;
using tavtool::Tool;
using tavtool::Verb;

// Builds a verb with exactly two positionals and three options; an option whose second field is
// empty is a flag that takes no value.
Verb SampleVerb()
{
    Verb v;
    v.name = "create";
    v.arguments = "OUT DIR";
    v.options = {{"store", "PATTERN", ""}, {"method", "N", ""}, {"quiet", "", ""}};
    v.minArgs = 2;
    v.maxArgs = 2;
    return v;
}

TEST(CommandLineTest, OptionsAndArgumentsMayBeMixed)
{
    Args args;
    tavtool::Request request = tavtool::Request::Run;
    std::string error;
    // Options come before, between and after positionals; "--method=3" gives its value inline,
    // while "--store" takes the next word.
    ASSERT_TRUE(Tool::Parse(SampleVerb(),
                            {"--store", "*.ini", "out.tav", "--method=3", "--quiet", "dir", "--store", "a\\*"}, args,
                            request, error))
        << error;
    EXPECT_EQ(request, tavtool::Request::Run);
    EXPECT_EQ(args.positional, (std::vector<std::string>{"out.tav", "dir"}));
    // The four entries are store, method, quiet and store, in command-line order.
    ASSERT_EQ(args.options.size(), 4u);
    // Repeated options keep their order; Value gives the last.
    EXPECT_EQ(args.options[0].value, "*.ini");
    EXPECT_EQ(args.options[3].value, "a\\*");
    EXPECT_EQ(args.Value("store"), "a\\*");
    EXPECT_EQ(args.Value("method"), "3");
    EXPECT_TRUE(args.Has("quiet"));
    EXPECT_EQ(args.Value("absent", "fallback"), "fallback");
}

TEST(CommandLineTest, DoubleDashEndsOptions)
{
    Args args;
    tavtool::Request request = tavtool::Request::Run;
    std::string error;
    // After "--" every word is positional, even "--store" and a lone "-", so the two words meet
    // minArgs.
    ASSERT_TRUE(Tool::Parse(SampleVerb(), {"--", "--store", "-"}, args, request, error)) << error;
    EXPECT_EQ(args.positional, (std::vector<std::string>{"--store", "-"}));
}

TEST(CommandLineTest, HelpAndVersionAreRecognisedAnywhere)
{
    const std::pair<const char*, tavtool::Request> cases[] = {
        {"--help", tavtool::Request::Help}, {"-h", tavtool::Request::Help}, {"--version", tavtool::Request::Version}};
    // Each case puts the word after a positional and before an unknown option; Parse still returns
    // true and sets the request.
    for (const auto& [word, want] : cases) {
        Args args;
        tavtool::Request request = tavtool::Request::Run;
        std::string error;
        // Even after a usage error: the answer comes first.
        EXPECT_TRUE(Tool::Parse(SampleVerb(), {"out", word, "--bogus"}, args, request, error)) << word;
        EXPECT_EQ(request, want) << word;
    }
}

TEST(CommandLineTest, UsageErrorsAreReported)
{
    struct Case {
        std::vector<std::string> words;
        const char* error;
    };
    // The count message repeats the verb's arguments text and says "argument" for 1 but
    // "arguments" for 3.
    const Case cases[] = {
        {{"a", "b", "--bogus"}, "unknown option --bogus"},
        {{"a", "b", "-x"}, "unknown option -x"},
        {{"a", "b", "--method"}, "option --method needs a value"},
        {{"a", "b", "--quiet=1"}, "option --quiet takes no value"},
        {{"a"}, "expected OUT DIR, got 1 argument"},
        {{"a", "b", "c"}, "expected OUT DIR, got 3 arguments"},
    };
    for (const Case& c : cases) {
        Args args;
        tavtool::Request request = tavtool::Request::Run;
        std::string error;
        // The error holds only the message; Run adds the "tool create:" prefix, as the stderr
        // check below shows.
        EXPECT_FALSE(Tool::Parse(SampleVerb(), c.words, args, request, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(CommandLineTest, ExitCodesFollowTheOutcome)
{
    Verb ok = SampleVerb();
    ok.run = [](const Args&, const tavtool::Reporter&) { return tavtool::EXIT_OK; };
    Verb failing = SampleVerb();
    failing.name = "fail";
    // Fail prints "tool: file.bin: broken" to stderr and returns the failure exit code, as the
    // EXIT_FAILED check shows.
    failing.run = [](const Args&, const tavtool::Reporter& r) { return r.Fail("file.bin", "broken"); };
    Tool tool("tool", "A sample.", {ok, failing});

    // argv points into the strings of the lambda's own copy of the words, which stay alive for the
    // whole Run call.
    auto run = [&](std::vector<std::string> words) {
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        return tool.Run(int(argv.size()), argv.data());
    };
    // Both streams are captured across all the runs and read once at the end, so the checks below
    // look for substrings anywhere in the output.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(run({"tool", "create", "a", "b"}), tavtool::EXIT_OK);
    EXPECT_EQ(run({"tool", "fail", "a", "b"}), tavtool::EXIT_FAILED);
    EXPECT_EQ(run({"tool", "create", "a"}), tavtool::EXIT_USAGE);
    // An unknown verb or no verb at all is a usage error, while --help and --version exit OK at
    // either level.
    EXPECT_EQ(run({"tool", "nothing"}), tavtool::EXIT_USAGE);
    EXPECT_EQ(run({"tool"}), tavtool::EXIT_USAGE);
    EXPECT_EQ(run({"tool", "--help"}), tavtool::EXIT_OK);
    EXPECT_EQ(run({"tool", "create", "--help"}), tavtool::EXIT_OK);
    EXPECT_EQ(run({"tool", "--version"}), tavtool::EXIT_OK);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("tool: file.bin: broken\n"), std::string::npos) << err;
    // A usage error: one line naming the problem, one pointing at the help.
    EXPECT_NE(err.find("tool create: expected OUT DIR, got 1 argument\nTry --help (tool create --help)\n"),
              std::string::npos)
        << err;
    EXPECT_NE(out.find("Usage: tool create"), std::string::npos) << out;
    EXPECT_NE(out.find("tool (Tavro Vell) " TAV_VERSION "\n"), std::string::npos) << out;
}

TEST(CommandLineTest, IntegersMustBeWholeAndInRange)
{
    // ParseInt accepts decimal with an optional minus, and hex after 0x or 0X, within -5 to 40
    // inclusive.
    const std::pair<const char*, int> good[] = {{"3", 3}, {"0x3", 3}, {"0X1f", 31}, {"-2", -2}};
    for (const auto& [text, want] : good) {
        // Seeded so the check shows that v is written.
        int v = -100;
        EXPECT_TRUE(tavtool::ParseInt(text, -5, 40, v)) << text;
        EXPECT_EQ(v, want) << text;
    }
    int v = -1;
    // These fail: empty text, values just outside the range, extra characters before or after, a
    // bare sign or prefix, a sign after 0x, 0x29 (which is 41), and a number too large for int.
    for (const char* bad : {"", "-6", "41", "3x", " 3", "-", "0x", "0x-1", "0x+1", "0x29", "99999999999"})
        EXPECT_FALSE(tavtool::ParseInt(bad, -5, 40, v)) << bad;
}

}  // namespace
