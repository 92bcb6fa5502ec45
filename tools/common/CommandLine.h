// The command lines of the tools and the benchmarks, read with CLI11 but
// answered in the project's own words: a refusal is one line naming what is
// wrong ("--size needs a value", "unknown option --quality", or the option's
// own rule), never CLI11's wording, and the help lists the usage lines as the
// refusals give them and every option under its long name first.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

namespace velmora::tools {

// Sets `app` up the tools' way: --help and -h, the help laid out with
// `usage` (one or more "usage: ..." lines) in place of CLI11's, a repeated
// option's last value taken, and words it does not know left for
// parseArguments to name.
void useToolConventions(CLI::App& app, const std::string& usage);

// --help or -h before any "--": the help is shown whatever else is wrong.
bool asksForHelp(const std::vector<std::string>& args);

// Reads `args` (the program's name left out) into `app`'s options. Returns
// the one line that says what is wrong, or nothing when every word was taken.
std::optional<std::string> parseArguments(CLI::App& app, const std::vector<std::string>& args);

// A program's start: the help on standard output (the result is 0), or a
// refusal on standard error as "PROGRAM: LINE (HINT)" (the result is 2), or
// nothing when the program goes on.
std::optional<int> readCommandLine(CLI::App& app, const std::vector<std::string>& args, const std::string& hint);

// The same for a program that takes nothing but --help.
std::optional<int> readHelpOnly(int argc, char** argv, const std::string& program, const std::string& description);

// The arguments after the program's name.
inline std::vector<std::string> argumentsOf(int argc, char** argv)
{
    return {argv + 1, argv + argc};
}

// Rules for option values, read exactly (common/CommandLineValues.h). Each
// refuses with "NAME VALUE must be ...", NAME as the option or operand is
// called in the usage.
CLI::Validator wholeNumberFrom(int least, int most, const std::string& name);
CLI::Validator songFraction(const std::string& name);

// An option or operand (a name without dashes) whose value follows those
// rules, read into `value` in decimal (CLI11's own reading of integers takes
// "010" as octal), with the default shown in the help.
CLI::Option* addWholeNumber(CLI::App& app, const std::string& name, int& value, int least, int most,
                            const std::string& description);
CLI::Option* addSongFraction(CLI::App& app, const std::string& name, double& value, const std::string& description);

}  // namespace velmora::tools
