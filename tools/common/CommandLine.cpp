/*
 * Tool::Run picks a verb from the first word and Parse splits that verb's remaining words into
 * positional arguments and options, checked against the verb's OptionInfo table. The verb's run
 * callback then receives the resulting Args and a Reporter. Help and version requests are answered
 * before any verb runs, and every usage error goes through Reporter::Usage and its exit code 2.
 * All text goes out through Print, which clears a progress line first when writing to stderr.
 */
#include "CommandLine.h"

#include <charconv>
#include <cstdio>

#include "Progress.h"
#include "TavVersion.h"

namespace tavtool {

namespace {

void Print(std::FILE* to, std::string_view text)
{
    // A message must not be appended to a progress line, nor erased with it later.
    if (to == stderr) ClearProgressLine();
    std::fwrite(text.data(), 1, text.size(), to);
}

const OptionInfo* FindOption(const Verb& verb, std::string_view name)
{
    for (const OptionInfo& o : verb.options)
        if (o.name == name) return &o;
    return nullptr;
}

bool IsHelp(std::string_view word)
{
    return word == "--help" || word == "-h";
}

}  // namespace

bool Args::Has(std::string_view name) const
{
    for (const Option& o : options)
        if (o.name == name) return true;
    return false;
}

std::string Args::Value(std::string_view name, std::string_view fallback) const
{
    // Searching from the back makes the last occurrence win: for --out a --out b, Value("out")
    // returns "b".
    for (auto it = options.rbegin(); it != options.rend(); ++it)
        if (it->name == name) return it->value;
    return std::string(fallback);
}

int Reporter::Fail(std::string_view file, std::string_view reason) const
{
    std::string line = tool + ": " + std::string(file) + ": " + std::string(reason) + "\n";
    Print(stderr, line);
    return EXIT_FAILED;
}

void Reporter::Warn(std::string_view file, std::string_view reason) const
{
    std::string line = tool + ": warning: " + std::string(file) + ": " + std::string(reason) + "\n";
    Print(stderr, line);
}

int Reporter::Usage(std::string_view verb, std::string_view message) const
{
    // With an empty verb the message names only the tool, as for a missing or unknown command.
    std::string where = verb.empty() ? tool : tool + " " + std::string(verb);
    std::string text = where + ": " + std::string(message) + "\n" + "Try --help (" + where + " --help)\n";
    Print(stderr, text);
    return EXIT_USAGE;
}

Tool::Tool(std::string name, std::string summary, std::vector<Verb> verbs)
    : name(std::move(name)), summary(std::move(summary)), verbs(std::move(verbs))
{
}

const Verb* Tool::FindVerb(std::string_view verbName) const
{
    for (const Verb& v : verbs)
        if (v.name == verbName) return &v;
    return nullptr;
}

bool Tool::Parse(const Verb& verb, const std::vector<std::string>& words, Args& args, Request& request,
                 std::string& error)
{
    // Set before the loop, so the result stays Run unless --help, -h or --version is met.
    request = Request::Run;
    bool optionsEnded = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A lone "-" and any word not starting with '-' are arguments, as is every word once "--"
        // has been seen.
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            args.positional.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // Help and the version answer at once, whatever else the line holds.
        if (IsHelp(word) || word == "--version") {
            request = IsHelp(word) ? Request::Help : Request::Version;
            return true;
        }
        // Single-dash words other than -h are not options of this frame.
        if (word.rfind("--", 0) != 0) {
            error = "unknown option " + word;
            return false;
        }
        std::string optName = word.substr(2);
        std::string value;
        bool inlineValue = false;
        // Splits at the first '=', so --name=a=b gives the value "a=b" and --name= gives an empty
        // inline value.
        if (size_t eq = optName.find('='); eq != std::string::npos) {
            value = optName.substr(eq + 1);
            optName.resize(eq);
            inlineValue = true;
        }
        const OptionInfo* option = FindOption(verb, optName);
        if (!option) {
            error = "unknown option --" + optName;
            return false;
        }
        if (option->valueName.empty()) {
            if (inlineValue) {
                error = "option --" + optName + " takes no value";
                return false;
            }
        } else if (!inlineValue) {
            if (i + 1 >= words.size()) {
                error = "option --" + optName + " needs a value";
                return false;
            }
            // The next word is taken as the value even if it starts with '-', so --out -x stores
            // "-x".
            value = words[++i];
        }
        args.options.push_back({optName, value});
    }
    int count = int(args.positional.size());
    // A verb that takes no arguments names the first stray word instead of giving the count
    // message.
    if (verb.maxArgs == 0 && count > 0) {
        error = "unexpected argument '" + args.positional[0] + "'";
        return false;
    }
    // A maxArgs of -1 lifts the upper bound. With minArgs 2 and one argument the message reads
    // "expected OUT.TAV DIR, got 1 argument".
    if (count < verb.minArgs || (verb.maxArgs >= 0 && count > verb.maxArgs)) {
        error = "expected " + verb.arguments + ", got " + std::to_string(count) + " argument" + (count == 1 ? "" : "s");
        return false;
    }
    return true;
}

int Tool::Run(int argc, char** argv) const
{
    Reporter reporter(name);
    if (argc < 2) return reporter.Usage("", "no command given");
    std::string_view first = argv[1];
    if (IsHelp(first) || first == "help") {
        // "help VERB" shows that verb's help; an unknown or missing verb after "help", and --help
        // or -h, fall back to the tool's list.
        const Verb* about = argc > 2 && first == "help" ? FindVerb(argv[2]) : nullptr;
        if (about)
            Print(stdout, CommandHelp(name, *about));
        else
            PrintToolHelp();
        return EXIT_OK;
    }
    if (first == "--version") {
        Print(stdout, VersionText(name));
        return EXIT_OK;
    }
    const Verb* verb = FindVerb(first);
    if (!verb) return reporter.Usage("", "unknown command '" + std::string(first) + "'");

    // The verb's words start after the program name and the verb itself.
    std::vector<std::string> words(argv + 2, argv + argc);
    Args args;
    Request request = Request::Run;
    std::string error;
    if (!Parse(*verb, words, args, request, error)) return reporter.Usage(verb->name, error);
    if (request == Request::Help) {
        Print(stdout, CommandHelp(name, *verb));
        return EXIT_OK;
    }
    if (request == Request::Version) {
        Print(stdout, VersionText(name));
        return EXIT_OK;
    }
    return verb->run(args, reporter);
}

void Tool::PrintToolHelp() const
{
    std::string text = "Usage: " + name + " COMMAND [options] ARGS...\n" + summary + "\n\nCommands:\n";
    for (const Verb& v : verbs) {
        std::string left = "  " + v.name + " " + v.arguments;
        // Pads the left column to 40 characters so summaries line up; a longer entry is kept whole
        // and pushes its summary right.
        if (left.size() < 40) left.resize(40, ' ');
        text += left + " " + v.summary + "\n";
    }
    text += "\nRun '" + name + " COMMAND --help' for a command's options, '" + name +
            " --version' for the version.\n"
            "Exit status: 0 success, 1 failure, 2 usage error.\n";
    Print(stdout, text);
}

std::string CommandHelp(std::string_view program, const Verb& verb)
{
    std::string command = std::string(program) + (verb.name.empty() ? "" : " " + verb.name);
    std::string text = "Usage: " + command + " [options]" +
                       (verb.arguments.empty() ? "" : " " + verb.arguments) + "\n" + verb.summary + "\n";
    if (!verb.details.empty()) text += "\n" + verb.details + "\n";
    // A copy, so the verb's own table never gains the help and version entries that Parse handles
    // itself.
    std::vector<OptionInfo> options = verb.options;
    options.push_back({"help", "", "show this help"});
    options.push_back({"version", "", "show the version"});
    text += "\nOptions:\n";
    for (const OptionInfo& o : options) {
        std::string left = "  --" + o.name + (o.valueName.empty() ? "" : " " + o.valueName);
        if (left.size() < 24) left.resize(24, ' ');
        text += left + " " + o.help + "\n";
    }
    return text;
}

std::string VersionText(std::string_view program)
{
    // TAV_PRODUCT and TAV_VERSION are joined to the literals at compile time, so they must expand
    // to string literals.
    return std::string(program) + " (" TAV_PRODUCT ") " TAV_VERSION "\n";
}

bool ParseInt(std::string_view text, int lo, int hi, int& value)
{
    int base = 10;
    // Requiring size > 2 keeps at least one character after the prefix, so text[0] below is in
    // range; a bare "0x" is parsed in base 10 and rejected because parsing stops at the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
        // from_chars would take a sign after the prefix.
        if (text[0] == '-' || text[0] == '+') return false;
    }
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
    // Decimal text may start with '-', which from_chars accepts for int, but not with '+'.
    // Trailing characters, overflow and values outside [lo, hi] all fail without touching `value`.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || v < lo || v > hi) return false;
    value = v;
    return true;
}

}  // namespace tavtool
