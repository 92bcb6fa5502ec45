/*
 * Turns the argument list into a CaptureOptions or a one-line refusal. CLI11 first reads the
 * values as text into CaptureWords, a validator judging each option's value; parseCaptureOptions
 * then settles the mode, converts the text and applies the rules that span several options. Joins
 * and checks branch off to joinOrCheck, which takes file names and refuses the options that only a
 * capture has. The flags --plan and --overwrite skip the text stage and write straight into the
 * CaptureOptions given to CaptureCommandLine.
 */
#include "capture/CaptureOptions.h"

#include "common/CommandLine.h"
#include "common/CommandLineValues.h"
#include "core/Settings.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace velmora {

using tools::parseExactly;
using tools::parseSize;
using tools::parseSongFraction;

namespace {

// "K/N" with 1 <= K <= N, in whole numbers.
bool parsePart(const std::string& text, int& part, int& parts)
{
    const auto slash = text.find('/');
    // The range is tested after both numbers are stored, so part and parts may hold refused values
    // when this returns false. "0/4" fails on part >= 1 and "5/4" on part <= parts; the two tests
    // together also rule out an N of zero or less.
    return slash != std::string::npos && parseExactly(text.substr(0, slash), part) &&
           parseExactly(text.substr(slash + 1), parts) && part >= 1 && part <= parts;
}

std::string sizeRefusal(const std::string& value)
{
    int width = 0;
    int height = 0;
    if (!parseSize(value, width, height) || !isUsableWindowSize(width, height)) {
        return "--size " + value + " is not a usable window size (WxH)";
    }
    // 4:2:0 keeps one colour sample for each 2x2 block of pixels, so a picture 721 lines high
    // would end in half a block.
    if (width % 2 != 0 || height % 2 != 0) {
        return "--size " + value + " must be even in both directions (H.264 in 4:2:0)";
    }
    // To a CLI11 validator an empty string means the value is accepted; any other text is the
    // error.
    return {};
}

std::string partRefusal(const std::string& value)
{
    int part = 0;
    int parts = 0;
    return parsePart(value, part, parts) ? std::string()
                                         : "--part " + value + " must be K/N, the K-th of N parts, 1 <= K <= N";
}

// The three usages, the later two aligned under the first.
std::string allUsages()
{
    // Swaps the seven characters of "usage: " for a line break and seven spaces. It cuts by count
    // without comparing, so a line passed in must begin with that prefix.
    const auto aligned = [](std::string_view line) {
        line.remove_prefix(std::string_view("usage: ").size());
        return "\n       " + std::string(line);
    };
    return captureUsage + aligned(joinUsage) + aligned(checkUsage);
}

// The words as CLI11 reads them, each value checked by its option's rule.
struct CaptureWords {
    // A word left empty keeps the matching default in CaptureOptions.
    std::string size;
    std::string fps;
    std::string from;
    std::string to;
    std::string part;
    bool join = false;
    bool check = false;
    std::string output;
    std::vector<std::string> parts;
};

// The options registered in the constructor hold references into words and into the caller's
// CaptureOptions, so both must stay alive and in place until parsing is over.
struct CaptureCommandLine {
    CLI::App app{"velmora-capture: the show drawn frame by frame on the song's clock, as an MP4 (H.264, the song's "
                 "MP3)",
                 "velmora-capture"};
    CaptureWords words;
    // The options a capture takes and a join or a check does not.
    std::vector<CLI::Option*> captureOnly;
    CLI::Option* overwrite = nullptr;
    // Kept for its count(), which tells an empty argument from an absent one; words.output is
    // empty in both cases.
    CLI::Option* output = nullptr;

    explicit CaptureCommandLine(CaptureOptions& options)
    {
        tools::useToolConventions(app, allUsages());
        app.footer("Run it from anywhere: it finds its stage (assets/, shader/) beside its bin/.");
        // Membership in this list is what makes --join and --check refuse an option, so a new
        // capture-only option belongs here. The order decides which one is named when several are
        // given: --size comes before --part, whatever their order on the command line.
        captureOnly = {
            app.add_option("--size", words.size, "the picture, even both ways (default 1920x1080)")
                ->type_name("WxH")
                ->check(CLI::Validator(sizeRefusal, "")),
            app.add_option("--fps", words.fps, "frames a second, 1 to 240 (default 60)")
                ->type_name("N")
                ->check(tools::wholeNumberFrom(1, maxCaptureFps, "--fps")),
            app.add_option("--from", words.from, "where to start, a fraction of the song from 0 to 1 (default 0)")
                ->type_name("P")
                ->check(tools::songFraction("--from")),
            app.add_option("--to", words.to, "where to end, a fraction of the song from 0 to 1 (default 1)")
                ->type_name("P")
                ->check(tools::songFraction("--to")),
            app.add_option("--part", words.part, "the K-th of N equal parts of the song (or of --from..--to)")
                ->type_name("K/N")
                ->check(CLI::Validator(partRefusal, "")),
            app.add_flag("--plan", options.planOnly, "only say how many frames the options give (no OUTPUT needed)"),
        };
        overwrite = app.add_flag("--overwrite,-y", options.overwrite,
                                 "replace OUTPUT if it is a regular file the run does not read");
        app.add_flag("--join", words.join, "copy parts into one video, without re-encoding");
        app.add_flag("--check", words.check, "read parts whole: frames, picture and rate, or what is wrong");
        // Positionals fill in the order they are added: the first name goes to OUTPUT and the rest
        // to PART, in every mode. filesOf puts them back into one list.
        output = app.add_option("OUTPUT", words.output, "the video (with --check, the first part)");
        app.add_option("PART", words.parts, "with --join or --check, the parts in order");
    }

    CaptureOptions::Mode mode() const
    {
        // Join wins when both flags are given; joinOrCheck then refuses the pair.
        return words.join ? CaptureOptions::Mode::Join
                          : (words.check ? CaptureOptions::Mode::Check : CaptureOptions::Mode::Capture);
    }

    // The first option given that a join or a check does not take.
    std::optional<std::string> captureOptionGiven() const
    {
        for (const CLI::Option* option : captureOnly) {
            if (option->count() > 0) {
                return option->get_name();
            }
        }
        return std::nullopt;
    }
};

// The run's files, the first named by OUTPUT; an empty word is a file too.
std::vector<std::string> filesOf(const CaptureCommandLine& line)
{
    std::vector<std::string> files;
    if (line.output->count() > 0) {
        files.push_back(line.words.output);
    }
    files.insert(files.end(), line.words.parts.begin(), line.words.parts.end());
    return files;
}

// Expects options.mode to be set already. Options that do not fit the mode are reported before
// missing or empty file names.
std::variant<CaptureOptions, std::string> joinOrCheck(const CaptureCommandLine& line, CaptureOptions& options)
{
    const bool join = options.mode == CaptureOptions::Mode::Join;
    const std::string usage = std::string(" (") + (join ? joinUsage : checkUsage) + ")";
    const std::string mode = join ? "--join" : "--check";
    if (const std::optional<std::string> other = line.captureOptionGiven()) {
        return *other + " does not go with " + mode + usage;
    }
    if (join && line.words.check) {
        return "--check does not go with --join" + usage;
    }
    if (!join && line.overwrite->count() > 0) {
        return "--overwrite does not go with --check" + usage;
    }
    const std::vector<std::string> files = filesOf(line);
    // A join needs two names, its output and one part; a check has no output, so one is enough.
    if (files.size() < (join ? 2u : 1u)) {
        return (join ? "--join needs the output and at least one part" : "--check needs at least one part") + usage;
    }
    if (std::find(files.begin(), files.end(), std::string()) != files.end()) {
        return (join && files.front().empty() ? "the output file's name" : "a part's name") + std::string(" is empty") +
               usage;
    }
    if (join) {
        options.output = files.front();
    }
    // Given a.mp4 b.mp4 c.mp4, a join writes a and reads b and c, while a check reads all three.
    options.inputs.assign(files.begin() + (join ? 1 : 0), files.end());
    return options;
}

}  // namespace

std::variant<CaptureOptions, std::string> parseCaptureOptions(const std::vector<std::string>& args)
{
    CaptureOptions options;
    CaptureCommandLine line(options);
    const std::optional<std::string> refusal = tools::parseArguments(line.app, args);
    // Set before the refusal is looked at, because the usage that ends the message is chosen by
    // mode.
    options.mode = line.mode();
    if (refusal) {
        const char* usage = options.mode == CaptureOptions::Mode::Join
                                ? joinUsage
                                : (options.mode == CaptureOptions::Mode::Check ? checkUsage : captureUsage);
        return *refusal + " (" + usage + ")";
    }
    if (options.mode != CaptureOptions::Mode::Capture) {
        return joinOrCheck(line, options);
    }
    const CaptureWords& words = line.words;
    const std::string usage = std::string(" (") + captureUsage + ")";
    // Each value was checked by its option's rule as it was read.
    if (!words.size.empty()) {
        parseSize(words.size, options.width, options.height);
    }
    if (!words.fps.empty()) {
        parseExactly(words.fps, options.fps);
    }
    if (!words.from.empty()) {
        parseSongFraction(words.from, options.from);
    }
    if (!words.to.empty()) {
        parseSongFraction(words.to, options.to);
    }
    if (!words.part.empty()) {
        parsePart(words.part, options.part, options.parts);
    }
    // Equal ends count as empty too: --from 1 alone is refused, since to is still 1.0.
    if (options.from >= options.to) {
        return "--from must come before --to: the range is empty" + usage;
    }
    const std::vector<std::string> outputs = filesOf(line);
    // Only a plan without any name ends here; names given along with --plan go through the same
    // tests as a capture's.
    if (options.planOnly && outputs.empty()) {
        return options;
    }
    if (outputs.size() != 1) {
        return (outputs.empty() ? "no output file given" : "more than one output file given") + usage;
    }
    if (outputs.front().empty()) {
        return "the output file's name is empty" + usage;
    }
    options.output = outputs.front();
    return options;
}

std::string captureHelp()
{
    // Nothing is parsed here; the options exist only because the parser's flags must bind to
    // something.
    CaptureOptions options;
    CaptureCommandLine line(options);
    return line.app.help();
}

}  // namespace velmora
