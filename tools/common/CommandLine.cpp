/*
 * Puts CLI11 behind a small set of calls that parse a tool's words and turn its errors into
 * one-line refusals. A program sets its app up with useToolConventions(), adds its options and
 * calls readCommandLine(), which looks for help first, then parses, and returns an exit code or
 * nothing. Number options are handled as text in two passes: a validator refuses a bad value, and
 * only then does a callback read it into the caller's variable.
 */
#include "common/CommandLine.h"

#include "common/CommandLineValues.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>

namespace velmora::tools {

namespace {

// The help: the description, the usage lines as the refusals give them, then
// the operands and the options, each option by its long name first
// ("--overwrite, -y"), as the pages write them.
class ToolHelp : public CLI::Formatter {
public:
    explicit ToolHelp(std::string usage) : usage_(std::move(usage)) {}

    std::string make_usage(const CLI::App*, std::string) const override { return usage_ + "\n"; }

    std::string make_option_name(const CLI::Option* option, bool positional) const override
    {
        if (positional) {
            return option->get_name(true, false);
        }
        std::string names;
        for (const std::string& name : option->get_lnames()) {
            names += (names.empty() ? "--" : ", --") + name;
        }
        for (const std::string& name : option->get_snames()) {
            names += (names.empty() ? "-" : ", -") + name;
        }
        return names;
    }

    // An operand is named by itself: no type, "..." when it takes many.
    std::string make_option_opts(const CLI::Option* option) const override
    {
        if (!option->get_positional()) {
            return Formatter::make_option_opts(option);
        }
        return option->get_expected_max() > 1 ? " ..." : "";
    }

private:
    std::string usage_;
};

// A word CLI11 left that is written as an option (a negative number is not).
bool looksLikeAnOption(const std::string& word)
{
    // A lone "-" is too short to count and "-5" passes as a number, but "-.5" counts as an option,
    // because only the character right after the dash is tested.
    return word.size() > 1 && word[0] == '-' && word != "--" && !(word[1] >= '0' && word[1] <= '9');
}

// CLI11's messages start with the option's name and a colon: the rest is the
// rule's own line (a validator's) or CLI11's account of it.
std::string afterTheName(const std::string& message)
{
    // Only the first ": " splits the message, so a later colon stays in the rule's text. A message
    // without one is returned whole.
    const auto colon = message.find(": ");
    return colon == std::string::npos ? message : message.substr(colon + 2);
}

// The cases are told apart by exception type and, for two of them, by CLI11's English wording as
// well. A message that matches none of these patterns is passed on unchanged, so a refusal still
// has its text.
std::string refusalOf(const CLI::ParseError& error)
{
    const std::string message = error.what();
    if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) {
        return afterTheName(message);
    }
    // "--size: 1 required WxH missing": the option came last, with no value.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr && message.ends_with(" missing")) {
        return message.substr(0, message.find(": ")) + " needs a value";
    }
    // "Could not convert: --overwrite = maybe": a flag given a value it
    // does not take.
    const std::string unconverted = "Could not convert: ";
    if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr && message.starts_with(unconverted)) {
        const std::string rest = message.substr(unconverted.size());
        const auto equals = rest.find(" = ");
        if (equals != std::string::npos) {
            // The example above becomes "--overwrite does not take maybe": equals + 3 skips the "
            // = ".
            return rest.substr(0, equals) + " does not take " + rest.substr(equals + 3);
        }
    }
    return message;
}

}  // namespace

void useToolConventions(CLI::App& app, const std::string& usage)
{
    app.set_help_flag("--help,-h", "this text");
    app.formatter(std::make_shared<ToolHelp>(usage));
    // CLI11 copies these defaults into an option when it is added, so this function has to run
    // before the caller adds its own options; earlier ones would keep the old policy.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.allow_extras();
}

bool asksForHelp(const std::vector<std::string>& args)
{
    // Words after "--" are operands, so a file named "-h" does not bring up the help. Without a
    // "--" the search covers all the words.
    const auto end = std::find(args.begin(), args.end(), "--");
    return std::find_if(args.begin(), end, [](const std::string& arg) { return arg == "--help" || arg == "-h"; }) !=
           end;
}

std::optional<std::string> parseArguments(CLI::App& app, const std::vector<std::string>& args)
{
    try {
        // CLI11 takes the words last first.
        app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    } catch (const CLI::ParseError& error) {
        return refusalOf(error);
    }
    // Only the first offending word is reported. A bare "--" matches neither test and is passed
    // over.
    for (const std::string& word : app.remaining()) {
        if (looksLikeAnOption(word)) {
            return "unknown option " + word;
        }
        if (word != "--") {
            return "unexpected argument " + word;
        }
    }
    return std::nullopt;
}

std::optional<int> readCommandLine(CLI::App& app, const std::vector<std::string>& args, const std::string& hint)
{
    if (asksForHelp(args)) {
        std::cout << app.help();
        return 0;
    }
    if (const std::optional<std::string> refusal = parseArguments(app, args)) {
        std::cerr << app.get_name() << ": " << *refusal << " (" << hint << ")\n";
        return 2;
    }
    return std::nullopt;
}

std::optional<int> readHelpOnly(int argc, char** argv, const std::string& program, const std::string& description)
{
    CLI::App app(program + ": " + description, program);
    const std::string usage = "usage: " + program;
    useToolConventions(app, usage);
    // No option is added beyond help, so a word other than "--" ends as a refusal with the usage
    // line as its hint. The range needs argc to be at least 1.
    return readCommandLine(app, {argv + 1, argv + argc}, usage);
}

CLI::Validator wholeNumberFrom(int least, int most, const std::string& name)
{
    // An empty string means the value passes; other text becomes CLI11's error. The lambda copies
    // the limits and the name because the validator outlives this call.
    return CLI::Validator(
        [=](const std::string& text) {
            int value = 0;
            // The range is compared only after a successful parse. "+5", " 5", "5x" and a number
            // too large for int all fail to parse and get the same refusal as one out of range.
            return parseExactly(text, value) && value >= least && value <= most
                       ? std::string()
                       : name + " " + text + " must be a whole number from " + std::to_string(least) + " to " +
                             std::to_string(most);
        },
        "");
}

CLI::Validator songFraction(const std::string& name)
{
    return CLI::Validator(
        [=](const std::string& text) {
            double value = 0.0;
            return parseSongFraction(text, value) ? std::string()
                                                  : name + " " + text + " must be a fraction of the song from 0 to 1";
        },
        "");
}

// `value` must already hold its default, which is put into the help text here, and must outlive
// the parse, since the callback keeps a reference to it. The callback can ignore parseExactly's
// result because the check has passed by then.
CLI::Option* addWholeNumber(CLI::App& app, const std::string& name, int& value, int least, int most,
                            const std::string& description)
{
    return app
        .add_option_function<std::string>(
            name, [&value](const std::string& text) { parseExactly(text, value); },
            description + " (default " + std::to_string(value) + ")")
        ->type_name("N")
        ->check(wholeNumberFrom(least, most, name));
}

CLI::Option* addSongFraction(CLI::App& app, const std::string& name, double& value, const std::string& description)
{
    char shown[32];
    // "%g" shows a half as 0.5, where std::to_string would give 0.500000.
    std::snprintf(shown, sizeof shown, "%g", value);
    return app
        .add_option_function<std::string>(
            name, [&value](const std::string& text) { parseSongFraction(text, value); },
            description + " (default " + shown + ")")
        ->type_name("P")
        ->check(songFraction(name));
}

}  // namespace velmora::tools
