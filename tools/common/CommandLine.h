// The command-line frame shared by the host program and the content tools: option tables
// from which help is generated, one parser, one way to report errors, one exit code
// convention and one --version.
//
//   tool --help | -h            the tool's verbs (or the program's options)
//   tool VERB --help            one verb's arguments and options
//   tool --version              the program and the build's version
//   --name VALUE, --name=VALUE  an option with a value (may be repeated)
//   --name                      a flag
//   --                          everything after it is an argument
//
// Exit codes: 0 success, 1 failure (reported on stderr naming the file and the reason),
// 2 usage error: a malformed or unknown option, a bad value, a missing or extra argument.
// A usage error is one line naming the problem, then "Try --help (...)" naming the help
// to read.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavtool {

enum ExitCode { EXIT_OK = 0, EXIT_FAILED = 1, EXIT_USAGE = 2 };

struct OptionInfo {
    std::string name;       // without the leading "--"
    std::string valueName;  // shown in help; empty for a flag
    std::string help;
};

// What the command line gave a verb: its arguments, and its options in the order given.
class Args {
public:
    struct Option {
        std::string name;
        std::string value;  // empty for a flag
    };

    std::vector<std::string> positional;
    std::vector<Option> options;

    bool Has(std::string_view name) const;
    // The last value given for `name`, or `fallback`.
    std::string Value(std::string_view name, std::string_view fallback = {}) const;
};

// Reports outcomes in the shared format.
class Reporter {
public:
    explicit Reporter(std::string tool) : tool(std::move(tool)) {}
    // "tool: file: reason" on stderr; returns EXIT_FAILED.
    int Fail(std::string_view file, std::string_view reason) const;
    // "tool: warning: file: reason" on stderr.
    void Warn(std::string_view file, std::string_view reason) const;
    // "tool VERB: message" and "Try --help (tool VERB --help)" on stderr; returns
    // EXIT_USAGE. `verb` is empty for the program itself.
    int Usage(std::string_view verb, std::string_view message) const;
    const std::string& Tool() const { return tool; }

private:
    std::string tool;
};

// One command: a tool's verb, or (with an empty name) a program's whole command line.
struct Verb {
    std::string name;
    std::string arguments;  // argument synopsis, e.g. "OUT.TAV DIR"
    std::string summary;    // one line
    std::string details;    // further help text, may be empty
    std::vector<OptionInfo> options;
    int minArgs = 0;
    int maxArgs = 0;  // -1: no limit
    std::function<int(const Args&, const Reporter&)> run;
};

// What the words asked for besides running: help or the version.
enum class Request { Run, Help, Version };

class Tool {
public:
    Tool(std::string name, std::string summary, std::vector<Verb> verbs);

    // Parses the command line, prints help, the version or usage errors, runs the chosen
    // verb and returns the exit code.
    int Run(int argc, char** argv) const;

    // Parses a verb's words; false with `error` set on a usage error. `request` says
    // whether --help (or -h) or --version was given instead of a command to run.
    static bool Parse(const Verb& verb, const std::vector<std::string>& words, Args& args, Request& request,
                      std::string& error);

private:
    void PrintToolHelp() const;
    const Verb* FindVerb(std::string_view name) const;

    std::string name;
    std::string summary;
    std::vector<Verb> verbs;
};

// The help text of a command of `program`: usage line, summary, details, options.
std::string CommandHelp(std::string_view program, const Verb& verb);

// "program (Tavro Vell) 1.0.0" and a line break: what --version prints.
std::string VersionText(std::string_view program);

// A whole number within [lo, hi]: decimal, or hexadecimal after 0x.
bool ParseInt(std::string_view text, int lo, int hi, int& value);

}  // namespace tavtool
