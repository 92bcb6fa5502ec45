#include "capture/CaptureOptions.h"

#include "common/CommandLineValues.h"
#include "core/Settings.h"

namespace velmora {

using tools::parseExactly;
using tools::parseSize;
using tools::parseSongFraction;

namespace {

// "K/N" with 1 <= K <= N, in whole numbers.
bool parsePart(const std::string& text, int& part, int& parts)
{
    const auto slash = text.find('/');
    return slash != std::string::npos && parseExactly(text.substr(0, slash), part) &&
           parseExactly(text.substr(slash + 1), parts) && part >= 1 && part <= parts;
}

}  // namespace

std::variant<CaptureOptions, std::string> parseCaptureOptions(const std::vector<std::string>& args)
{
    CaptureOptions options;
    std::vector<std::string> outputs;
    bool optionsEnded = false;  // after "--", every word is the output's name
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--" && !optionsEnded) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && (arg == "--overwrite" || arg == "-y")) {
            options.overwrite = true;
            continue;
        }
        if (optionsEnded || arg.rfind("--", 0) != 0) {
            outputs.push_back(arg);
            continue;
        }
        if (arg == "--plan") {
            options.planOnly = true;
            continue;
        }
        if (arg != "--size" && arg != "--fps" && arg != "--from" && arg != "--to" && arg != "--part") {
            return "unknown option " + arg;
        }
        if (i + 1 == args.size()) {
            return arg + " needs a value";
        }
        const std::string& value = args[++i];
        if (arg == "--size") {
            if (!parseSize(value, options.width, options.height) ||
                !isUsableWindowSize(options.width, options.height)) {
                return "--size " + value + " is not a usable window size (WxH)";
            }
            if (options.width % 2 != 0 || options.height % 2 != 0) {
                return "--size " + value + " must be even in both directions (H.264 in 4:2:0)";
            }
        } else if (arg == "--fps") {
            if (!parseExactly(value, options.fps) || options.fps < 1 || options.fps > maxCaptureFps) {
                return "--fps " + value + " must be a whole number from 1 to " + std::to_string(maxCaptureFps);
            }
        } else if (arg == "--part") {
            if (!parsePart(value, options.part, options.parts)) {
                return "--part " + value + " must be K/N, the K-th of N parts, 1 <= K <= N";
            }
        } else {
            double& fraction = arg == "--from" ? options.from : options.to;
            if (!parseSongFraction(value, fraction)) {
                return arg + " " + value + " must be a fraction of the song from 0 to 1";
            }
        }
    }
    if (options.from >= options.to) {
        return "--from must come before --to: the range is empty";
    }
    if (options.planOnly && outputs.empty()) {
        return options;
    }
    if (outputs.size() != 1) {
        return outputs.empty() ? "no output file given" : "more than one output file given";
    }
    if (outputs.front().empty()) {
        return "the output file's name is empty";
    }
    options.output = outputs.front();
    return options;
}

}  // namespace velmora
