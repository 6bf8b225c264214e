// The command-line frame shared by the content tools: `tool VERB [options] ARGS...`,
// help text generated from the verb table, one error format and the exit codes.
//
//   tool --help | -h            the tool's verbs
//   tool VERB --help            one verb's arguments and options
//   --name VALUE, --name=VALUE  an option with a value (may be repeated)
//   --name                      a flag
//   --                          everything after it is an argument
//
// Exit codes: 0 success, 1 failure (reported on stderr naming the file and the reason),
// 2 usage error (unknown verb or option, missing value, wrong number of arguments).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavtool {

enum ExitCode { EXIT_OK = 0, EXIT_FAILED = 1, EXIT_USAGE = 2 };

struct OptionSpec {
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
    // "tool VERB: message" and a pointer to the verb's help on stderr; returns EXIT_USAGE.
    int Usage(std::string_view verb, std::string_view message) const;
    const std::string& Tool() const { return tool; }

private:
    std::string tool;
};

struct Verb {
    std::string name;
    std::string arguments;  // argument synopsis, e.g. "OUT.TAV DIR"
    std::string summary;    // one line
    std::string details;    // further help text, may be empty
    std::vector<OptionSpec> options;
    int minArgs = 0;
    int maxArgs = 0;  // -1: no limit
    std::function<int(const Args&, const Reporter&)> run;
};

class Tool {
public:
    Tool(std::string name, std::string summary, std::vector<Verb> verbs);

    // Parses the command line, prints help or usage errors, runs the chosen verb and
    // returns the exit code.
    int Run(int argc, char** argv) const;

    // Parses a verb's arguments; false with `error` set on a usage error. `help` is set
    // when --help or -h was given.
    static bool Parse(const Verb& verb, const std::vector<std::string>& words, Args& args, bool& help,
                      std::string& error);

private:
    void PrintToolHelp() const;
    void PrintVerbHelp(const Verb& verb) const;
    const Verb* FindVerb(std::string_view name) const;

    std::string name;
    std::string summary;
    std::vector<Verb> verbs;
};

// A whole decimal number within [lo, hi].
bool ParseInt(std::string_view text, int lo, int hi, int& value);

}  // namespace tavtool
