/*
 * Turns the stills' command line into options or a refusal text, and names the files the stills go
 * to. CLI11 binds each argument to a field and checks the size while reading. parseStillsOptions
 * then applies the rules between arguments, and only there are positions turned from text into
 * numbers. The help text comes from the same definition, so it lists the same options as the
 * parser.
 */
#include "stills/StillsOptions.h"

#include "common/CommandLine.h"
#include "common/CommandLineValues.h"
#include "core/Settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace velmora {

namespace {

// Follows CLI11's rule for validators: an empty string accepts the value, anything else is the
// error shown. The size is tested only once parsing has filled both sides.
std::string sizeRefusal(const std::string& value)
{
    int width = 0;
    int height = 0;
    return tools::parseSize(value, width, height) && isUsableWindowSize(width, height)
               ? std::string()
               : "--size " + value + " is not a usable window size (WxH, each from 1 to " +
                     std::to_string(largestWindowSide) + ")";
}

// The stills' command line, read into `words`: each value is checked by its
// option's rule as it is read, the rules between them after.
struct StillsCommandLine {
    CLI::App app{"velmora-stills: frames of the show at chosen song positions, as PNG files", "velmora-stills"};
    // The app writes into these fields by reference, so the whole object must stay where it was
    // constructed.
    struct {
        std::string size;
        bool contactSheet = false;
        bool flightSheet = false;
        bool overwrite = false;
        std::string output;  // the folder, or the sheet's file
        std::vector<std::string> positions;
    } words;
    // Kept so that count() can tell an option that was not given from one given an empty value.
    // The app owns the options.
    CLI::Option* size = nullptr;
    CLI::Option* contactSheet = nullptr;
    CLI::Option* flightSheet = nullptr;
    CLI::Option* output = nullptr;

    StillsCommandLine()
    {
        tools::useToolConventions(app, stillsUsage);
        app.footer("Run it from anywhere: it finds its stage (assets/, shader/) beside its bin/.");
        size = app.add_option("--size", words.size, "the picture (default the window size in the stage's settings)")
                   ->type_name("WxH")
                   ->check(CLI::Validator(sizeRefusal, ""));
        contactSheet =
            app.add_flag("--sheet", words.contactSheet, "FILE is one contact sheet of the whole show, a frame a shot");
        flightSheet = app.add_flag("--flight-sheet", words.flightSheet,
                                   "FILE is one picture of six frames across every shot, a row a shot");
        app.add_flag("--overwrite,-y", words.overwrite,
                     "replace files of the same name that are regular files the run does not read");
        output = app.add_option("OUTDIR", words.output, "the stills' folder, or with a sheet its FILE");
        app.add_option("POSITION", words.positions,
                       "a still a position (0.25: OUTDIR/still-0.2500.png); from 0 to 1, written with a point");
    }
};

}  // namespace

std::variant<StillsOptions, std::string> parseStillsOptions(const std::vector<std::string>& args)
{
    StillsCommandLine line;
    if (const std::optional<std::string> refusal = tools::parseArguments(line.app, args)) {
        return *refusal;
    }
    const auto& words = line.words;
    StillsOptions options;
    options.overwrite = words.overwrite;
    if (line.size->count() > 0) {
        // The result can be ignored because sizeRefusal has already accepted this text. Without
        // --size the fields keep their defaults.
        tools::parseSize(words.size, options.width, options.height);  // checked as it was read
    }
    // Giving both kinds of sheet makes this 2.
    const std::size_t sheets = line.contactSheet->count() + line.flightSheet->count();
    if (sheets > 1) {
        return "only one sheet a run";
    }
    const bool outputGiven = line.output->count() > 0;
    // An empty name gets its own message, apart from the one for a missing argument.
    if (outputGiven && words.output.empty()) {
        return sheets > 0 ? "the sheet file's name is empty" : "the output folder's name is empty";
    }
    if (sheets > 0) {
        // The first bare argument is the output, so any further one lands in the positions, which
        // a sheet does not take.
        if (!outputGiven || !words.positions.empty()) {
            return !outputGiven ? "no sheet file given" : "a sheet takes one file and no positions";
        }
        // Exactly one of the two flags is set by now, so testing one is enough.
        options.kind = words.contactSheet ? StillsOptions::Kind::ContactSheet : StillsOptions::Kind::FlightSheet;
        options.output = words.output;
        return options;
    }
    if (!outputGiven || words.positions.empty()) {
        return !outputGiven ? "no output folder given" : "no position given";
    }
    options.output = words.output;
    // Positions stay text until here, so the refusal can quote what was typed.
    for (const std::string& text : words.positions) {
        double position = 0.0;
        if (!tools::parseSongFraction(text, position)) {
            return "position " + text + " is not a fraction of the song from 0 to 1 (written with a point)";
        }
        options.positions.push_back(position);
    }
    // std::unique drops only neighbours, so the sort must come first. Duplicates are compared as
    // numbers: "0.5 0.50 0.25" leaves 0.25 and 0.5, one still each.
    std::sort(options.positions.begin(), options.positions.end());
    options.positions.erase(std::unique(options.positions.begin(), options.positions.end()), options.positions.end());
    return options;
}

std::string stillsHelp()
{
    StillsCommandLine line;
    return line.app.help();
}

// Uses four decimals when they read back as the same number, so 0.25 gives still-0.2500.png.
// 0.12345 does not survive that rounding and gives still-0.12345.png, which keeps different
// positions from sharing a file name.
std::string stillFileName(double position)
{
    char fixed[32];
    std::snprintf(fixed, sizeof fixed, "%.4f", position);
    double back = 0.0;
    if (tools::parseExactly(std::string(fixed), back) && back == position) {
        return std::string("still-") + fixed + ".png";
    }
    // The shortest text that reads back as exactly this position.
    std::array<char, 64> shortest{};
    // std::to_chars writes no terminator, so the text is bounded by `end`. 64 characters are
    // enough for the shortest form of any double.
    const auto [end, error] = std::to_chars(shortest.data(), shortest.data() + shortest.size(), position);
    return "still-" + std::string(shortest.data(), error == std::errc{} ? end : shortest.data()) + ".png";
}

}  // namespace velmora
