#include "stills/StillsOptions.h"

#include "common/CommandLineValues.h"
#include "core/Settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace velmora {

std::variant<StillsOptions, std::string> parseStillsOptions(const std::vector<std::string>& args)
{
    StillsOptions options;
    std::vector<std::string> operands;
    bool sheetGiven = false;
    bool optionsEnded = false;  // after "--", every word is an operand
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded) {
            operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--overwrite" || arg == "-y") {
            options.overwrite = true;
        } else if (arg == "--size") {
            if (i + 1 == args.size()) {
                return "--size needs a value";
            }
            const std::string& value = args[++i];
            if (!tools::parseSize(value, options.width, options.height) ||
                !isUsableWindowSize(options.width, options.height)) {
                return "--size " + value + " is not a usable window size (WxH, each from 1 to " +
                       std::to_string(largestWindowSide) + ")";
            }
        } else if (arg == "--sheet" || arg == "--flight-sheet") {
            if (sheetGiven) {
                return "only one sheet a run";
            }
            sheetGiven = true;
            options.kind = arg == "--sheet" ? StillsOptions::Kind::ContactSheet : StillsOptions::Kind::FlightSheet;
        } else if (arg.size() > 1 && arg[0] == '-' && !(arg[1] == '.' || (arg[1] >= '0' && arg[1] <= '9'))) {
            return "unknown option " + arg;
        } else {
            operands.push_back(arg);
        }
    }
    if (!operands.empty() && operands.front().empty()) {
        return sheetGiven ? "the sheet file's name is empty" : "the output folder's name is empty";
    }
    if (sheetGiven) {
        if (operands.size() != 1) {
            return operands.empty() ? "no sheet file given" : "a sheet takes one file and no positions";
        }
        options.output = operands.front();
        return options;
    }
    if (operands.size() < 2) {
        return operands.empty() ? "no output folder given" : "no position given";
    }
    options.output = operands.front();
    for (std::size_t i = 1; i < operands.size(); ++i) {
        double position = 0.0;
        if (!tools::parseSongFraction(operands[i], position)) {
            return "position " + operands[i] + " is not a fraction of the song from 0 to 1 (written with a point)";
        }
        options.positions.push_back(position);
    }
    std::sort(options.positions.begin(), options.positions.end());
    options.positions.erase(std::unique(options.positions.begin(), options.positions.end()), options.positions.end());
    return options;
}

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
    const auto [end, error] = std::to_chars(shortest.data(), shortest.data() + shortest.size(), position);
    return "still-" + std::string(shortest.data(), error == std::errc{} ? end : shortest.data()) + ".png";
}

}  // namespace velmora
