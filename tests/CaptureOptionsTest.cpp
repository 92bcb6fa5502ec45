// velmora-capture's command line without a capture: what a bare output name
// gives is what the video page's example promises; parts by number; the
// frames of N parts; the progress it prints.
#include "capture/CaptureOptions.h"
#include "CaseName.h"
#include "capture/FramePlan.h"
#include "capture/ProgressLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

using testing::PrintTo;

TEST(CaptureCommandLine, ABareOutputGetsTheDefaultsTheVideoPageDocuments)
{
    // "./velmora-capture /tmp/velmora.mp4   # 1920x1080, 60 frames/s, the whole song"
    std::ifstream page(VELMORA_VIDEO_DOC);
    const std::string command = "./velmora-capture ";
    char output[256] = {};
    int width = 0;
    int height = 0;
    int fps = 0;
    bool found = false;
    for (std::string line; !found && std::getline(page, line);) {
        found = line.rfind(command, 0) == 0 && line.find("the whole song") != std::string::npos &&
                std::sscanf(line.c_str() + command.size(), "%255s # %dx%d, %d frames/s", output, &width, &height,
                            &fps) == 4;
    }
    ASSERT_TRUE(found) << "the video page's example of a bare capture, in " << VELMORA_VIDEO_DOC;

    const auto parsed = parseCaptureOptions({output});
    ASSERT_TRUE(std::holds_alternative<CaptureOptions>(parsed)) << std::get<std::string>(parsed);
    const CaptureOptions& options = std::get<CaptureOptions>(parsed);
    EXPECT_EQ(options.output, output);
    EXPECT_EQ(options.width, width);
    EXPECT_EQ(options.height, height);
    EXPECT_EQ(options.fps, fps);
    EXPECT_EQ(options.from, 0.0) << "the whole song";
    EXPECT_EQ(options.to, 1.0) << "the whole song";
}

// --part K/N is the K-th of N equal parts: the same range as --from (K-1)/N
// --to K/N, and never with them.
TEST(CaptureCommandLine, PartsByNumber)
{
    // The part of the range (the whole song unless --from or --to says).
    const struct {
        std::vector<std::string> args;
        int part;
        int parts;
        double from;
        double to;
    } valid[] = {
        {{"--part", "1/1", "v.mp4"}, 1, 1, 0.0, 1.0},
        {{"--part", "3/4", "v.mp4"}, 3, 4, 0.0, 1.0},
        {{"v.mp4", "--part", "7/7"}, 7, 7, 0.0, 1.0},
        {{"--part", "2/4", "--from", "0.1", "v.mp4"}, 2, 4, 0.1, 1.0},
        {{"--to", "0.2", "--part", "1/4", "v.mp4"}, 1, 4, 0.0, 0.2},
    };
    for (const auto& c : valid) {
        const auto parsed = parseCaptureOptions(c.args);
        ASSERT_TRUE(std::holds_alternative<CaptureOptions>(parsed)) << std::get<std::string>(parsed);
        const CaptureOptions& options = std::get<CaptureOptions>(parsed);
        EXPECT_EQ(options.part, c.part) << c.args[1];
        EXPECT_EQ(options.parts, c.parts) << c.args[1];
        EXPECT_DOUBLE_EQ(options.from, c.from) << c.args[1];
        EXPECT_DOUBLE_EQ(options.to, c.to) << c.args[1];
    }
    const struct {
        std::vector<std::string> args;
        std::string says;
    } refused[] = {
        {{"--part", "0/4", "v.mp4"}, "must be K/N"},
        {{"--part", "5/4", "v.mp4"}, "must be K/N"},
        {{"--part", "1/0", "v.mp4"}, "must be K/N"},
        {{"--part", "-1/4", "v.mp4"}, "must be K/N"},
        {{"--part", "2", "v.mp4"}, "must be K/N"},
        {{"--part", "1/4x", "v.mp4"}, "must be K/N"},
        {{"--part", "2/4", "--from", "0.5", "--to", "0.5", "v.mp4"}, "the range is empty"},
    };
    for (const auto& c : refused) {
        const auto parsed = parseCaptureOptions(c.args);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.args[1];
        EXPECT_NE(std::get<std::string>(parsed).find(c.says), std::string::npos) << std::get<std::string>(parsed);
    }
}

// The options `args` give when `says` is null; else nothing, once the
// refusal is checked: it has those words and ends with `usage` in brackets.
std::optional<CaptureOptions> takenOrRefused(const std::vector<std::string>& args, const char* says,
                                             const std::string& usage)
{
    const auto parsed = parseCaptureOptions(args);
    if (says != nullptr) {
        EXPECT_TRUE(std::holds_alternative<std::string>(parsed));
        if (const auto* line = std::get_if<std::string>(&parsed)) {
            EXPECT_NE(line->find(says), std::string::npos) << *line;
            EXPECT_TRUE(line->ends_with(" (" + usage + ")")) << *line;
        }
        return std::nullopt;
    }
    EXPECT_TRUE(std::holds_alternative<CaptureOptions>(parsed)) << std::get<std::string>(parsed);
    return std::holds_alternative<CaptureOptions>(parsed) ? std::optional(std::get<CaptureOptions>(parsed))
                                                          : std::nullopt;
}

// --plan only counts the frames the options give (a farm asks it before
// sending parts out): it needs no output, and refuses what a capture refuses.
// Without it a capture writes its output.
TEST(CaptureCommandLine, APlanNeedsNoOutputAndChecksTheOptionsAsACaptureDoes)
{
    const auto plan = parseCaptureOptions({"--fps", "30", "--part", "2/3", "--plan"});
    ASSERT_TRUE(std::holds_alternative<CaptureOptions>(plan)) << std::get<std::string>(plan);
    EXPECT_TRUE(std::get<CaptureOptions>(plan).planOnly);
    EXPECT_EQ(std::get<CaptureOptions>(plan).fps, 30);
    EXPECT_EQ(std::get<CaptureOptions>(plan).part, 2);
    EXPECT_EQ(std::get<CaptureOptions>(plan).parts, 3);

    const struct {
        std::vector<std::string> args;
        std::string says;
    } refused[] = {
        {{"--plan", "--fps", "0"}, "--fps 0"},
        {{"--plan", "--part", "4/3"}, "--part 4/3"},
        {{"--plan", "--size", "641x480"}, "must be even"},
        {{"--plan", "--from", "0.5", "--to", "0.5"}, "the range is empty"},
    };
    for (const auto& c : refused) {
        const auto parsed = parseCaptureOptions(c.args);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.says;
        EXPECT_NE(std::get<std::string>(parsed).find(c.says), std::string::npos) << std::get<std::string>(parsed);
    }

    const auto capture = parseCaptureOptions({"--fps", "30", "v.mp4"});
    ASSERT_TRUE(std::holds_alternative<CaptureOptions>(capture)) << std::get<std::string>(capture);
    EXPECT_FALSE(std::get<CaptureOptions>(capture).planOnly);
}

// A size, a rate and the overwrite leave, each taken or refused by itself.
struct CaptureArgsCase {
    const char* name;
    std::vector<std::string> args;
    const char* says;  // the refusal's words, or null when taken
    int width = CaptureOptions{}.width;
    int height = CaptureOptions{}.height;
    int fps = CaptureOptions{}.fps;
    bool overwrite = false;
};

class CaptureArgs : public ::testing::TestWithParam<CaptureArgsCase> {};

TEST_P(CaptureArgs, TakenOrRefused)
{
    const CaptureArgsCase& c = GetParam();
    const std::optional<CaptureOptions> taken = takenOrRefused(c.args, c.says, captureUsage);
    if (!taken) {
        return;
    }
    const CaptureOptions& options = *taken;
    EXPECT_EQ(options.output, "v.mp4");
    EXPECT_EQ(options.width, c.width);
    EXPECT_EQ(options.height, c.height);
    EXPECT_EQ(options.fps, c.fps);
    EXPECT_EQ(options.overwrite, c.overwrite);
}

const CaptureArgsCase captureArgsCases[] = {
    {"OverwriteLong",
     {"--overwrite", "v.mp4"},
     nullptr,
     CaptureOptions{}.width,
     CaptureOptions{}.height,
     CaptureOptions{}.fps,
     true},
    {"OverwriteShort",
     {"v.mp4", "-y"},
     nullptr,
     CaptureOptions{}.width,
     CaptureOptions{}.height,
     CaptureOptions{}.fps,
     true},
    {"EvenSize", {"--size", "640x480", "v.mp4"}, nullptr, 640, 480},
    // A window's sides, 1 to 16384, as the settings' window takes them.
    {"LargestSides", {"--size", "16384x16384", "v.mp4"}, nullptr, 16384, 16384},
    {"SizePastTheLargestSide", {"--size", "16386x480", "v.mp4"}, "not a usable window size"},
    {"SizeZero", {"--size", "0x480", "v.mp4"}, "not a usable window size"},
    {"OddWidth", {"--size", "641x480", "v.mp4"}, "must be even"},
    {"OddHeight", {"--size", "640x479", "v.mp4"}, "must be even"},
    {"HighestRate",
     {"--fps", std::to_string(maxCaptureFps), "v.mp4"},
     nullptr,
     CaptureOptions{}.width,
     CaptureOptions{}.height,
     maxCaptureFps},
    {"RateOverTheHighest", {"--fps", std::to_string(maxCaptureFps + 1), "v.mp4"}, "must be a whole number"},
    {"RateZero", {"--fps", "0", "v.mp4"}, "must be a whole number"},
    // The video page's range of rates: 1 to 240.
    {"RateOfTheVideoPagesHighest",
     {"--fps", "240", "v.mp4"},
     nullptr,
     CaptureOptions{}.width,
     CaptureOptions{}.height,
     240},
    {"RatePastTheVideoPagesHighest", {"--fps", "241", "v.mp4"}, "from 1 to 240"},
    // After "--" every word is the output, one that looks like an option too.
    {"OutputAfterTheOptionsEnd", {"--size", "640x480", "--", "v.mp4"}, nullptr, 640, 480},
    {"TwoOutputsAfterTheOptionsEnd", {"--", "v.mp4", "w.mp4"}, "more than one output file given"},
    {"AnEmptyOutput", {""}, "the output file's name is empty"},
    {"AnEmptyOutputAfterTheOptionsEnd", {"--", ""}, "the output file's name is empty"},
    // A value joined to its option by "=", and a repeated option's last value.
    {"SizeWithAnEqualsSign", {"--size=640x480", "v.mp4"}, nullptr, 640, 480},
    {"SizeGivenTwice", {"--size", "320x240", "--size", "640x480", "v.mp4"}, nullptr, 640, 480},
    {"RateInOctalIsNoNumber", {"--fps", "0x10", "v.mp4"}, "must be a whole number"},
    {"RateLastOnTheLine", {"v.mp4", "--fps"}, "--fps needs a value"},
};

INSTANTIATE_TEST_SUITE_P(, CaptureArgs, ::testing::ValuesIn(captureArgsCases), testing::CaseName{});

// --join and --check read their files with the rest of the command line: the
// files in the order given, and a refusal ending with the usage of the run
// asked for (the render farm cuts its line there).
struct JoinOrCheckCase {
    const char* name;
    std::vector<std::string> args;
    const char* says;  // the refusal's words, or null when taken
    CaptureOptions::Mode mode = CaptureOptions::Mode::Join;
    std::string output{};
    std::vector<std::filesystem::path> inputs{};
    bool overwrite = false;
};

class JoinOrCheck : public ::testing::TestWithParam<JoinOrCheckCase> {};

TEST_P(JoinOrCheck, TakenOrRefused)
{
    const JoinOrCheckCase& c = GetParam();
    const std::optional<CaptureOptions> taken =
        takenOrRefused(c.args, c.says, c.mode == CaptureOptions::Mode::Join ? joinUsage : checkUsage);
    if (!taken) {
        return;
    }
    const CaptureOptions& options = *taken;
    EXPECT_EQ(options.mode, c.mode);
    EXPECT_EQ(options.output, c.output);
    EXPECT_EQ(options.inputs, c.inputs);
    EXPECT_EQ(options.overwrite, c.overwrite);
}

using Mode = CaptureOptions::Mode;

const JoinOrCheckCase joinOrCheckCases[] = {
    {"JoinInOrder", {"--join", "v.mp4", "b.mp4", "a.mp4"}, nullptr, Mode::Join, "v.mp4", {"b.mp4", "a.mp4"}},
    {"JoinOverwriting", {"v.mp4", "-y", "--join", "a.mp4"}, nullptr, Mode::Join, "v.mp4", {"a.mp4"}, true},
    {"CheckEveryFileIsAPart", {"--check", "a.mp4", "b.mp4"}, nullptr, Mode::Check, "", {"a.mp4", "b.mp4"}},
    {"JoinAfterTheOptionsEnd", {"--join", "--", "v.mp4", "--a.mp4"}, nullptr, Mode::Join, "v.mp4", {"--a.mp4"}},
    {"JoinWithoutAPart", {"--join", "v.mp4"}, "needs the output and at least one part"},
    {"JoinWithARate", {"--join", "--fps", "30", "v.mp4", "a.mp4"}, "--fps does not go with --join"},
    {"JoinAndCheck", {"--join", "--check", "v.mp4", "a.mp4"}, "--check does not go with --join"},
    {"JoinEmptyOutput", {"--join", "", "a.mp4"}, "the output file's name is empty"},
    {"JoinEmptyPart", {"--join", "v.mp4", ""}, "a part's name is empty"},
    {"JoinUnknownOption", {"--join", "--quality", "v.mp4", "a.mp4"}, "unknown option --quality"},
    {"CheckNothing", {"--check"}, "--check needs at least one part", Mode::Check},
    {"CheckOverwriting", {"--check", "-y", "a.mp4"}, "--overwrite does not go with --check", Mode::Check},
    {"CheckAPlan", {"--check", "--plan", "a.mp4"}, "--plan does not go with --check", Mode::Check},
};

INSTANTIATE_TEST_SUITE_P(, JoinOrCheck, ::testing::ValuesIn(joinOrCheckCases), testing::CaseName{});

// The N parts of a capture, or of a range of it, tile its frames exactly:
// each starts where the one before ends, the first where the range starts and
// the last where it ends, and no two differ in length by more than a frame.
TEST(CaptureFramePlan, TheNPartsTileTheWholeCapture)
{
    for (const auto& [from, to] : {std::pair{0.0, 1.0}, std::pair{0.0, 0.2}, std::pair{0.37, 0.91}}) {
        for (const double songLength : {0.05, 1.0, 30.0, 180.0, 181.37}) {
            for (const int fps : {1, 30, 60}) {
                for (const long parts : {1L, 2L, 3L, 4L, 7L, 64L}) {
                    const FramePlan whole(songLength, fps, from, to);
                    long next = whole.first();
                    long shortest = whole.count();
                    long longest = 0;
                    for (long part = 1; part <= parts; ++part) {
                        const FramePlan plan = FramePlan::ofPart(songLength, fps, from, to, part, parts);
                        EXPECT_EQ(plan.first(), next) << from << "-" << to << " of " << songLength << " s, " << fps
                                                      << " fps, part " << part << "/" << parts;
                        EXPECT_EQ(plan.total(), whole.total());
                        next = plan.end();
                        shortest = std::min(shortest, plan.count());
                        longest = std::max(longest, plan.count());
                    }
                    EXPECT_EQ(next, whole.end())
                        << from << "-" << to << " of " << songLength << " s, " << fps << " fps, " << parts << " parts";
                    EXPECT_LE(longest - shortest, 1);
                }
            }
        }
    }
}

// Each part names its frames in its file (what the join and the check read):
// every part of a tiling, the last one ending at the capture's last frame
// included, reads back as the frames it holds; a text that names no frames of
// a capture is no part.
TEST(CaptureFramePlan, EachPartsLabelReadsBackAsItsFrames)
{
    for (const long parts : {1L, 3L, 7L}) {
        for (long part = 1; part <= parts; ++part) {
            const FramePlan plan = FramePlan::ofPart(30.0, 30, 0.0, 1.0, part, parts);
            CaptureLabel read;
            ASSERT_TRUE(readCaptureLabel(plan.label().c_str(), read)) << plan.label();
            EXPECT_EQ(read.first, plan.first()) << plan.label();
            EXPECT_EQ(read.end, plan.end()) << plan.label();
            EXPECT_EQ(read.total, plan.total()) << plan.label();
            EXPECT_EQ(read.fps, plan.fps()) << plan.label();
        }
    }
    for (const char* refused :
         {"velmora frames 10-10 of 900 at 30 frames/s", "velmora frames 20-10 of 900 at 30 frames/s",
          "velmora frames 0-901 of 900 at 30 frames/s", "velmora frames 0-900 of 900 at 0 frames/s",
          "velmora frames -1-900 of 900 at 30 frames/s", "velmora frames 0-900 of 900 at 30 frames/s and more", ""}) {
        CaptureLabel read;
        EXPECT_FALSE(readCaptureLabel(refused, read)) << '"' << refused << '"';
    }
}

}  // namespace
}  // namespace velmora

// Off a terminal (a log, or a farm reading a host's output over ssh), the
// progress comes in whole lines a reader can take as they arrive: no carriage
// return, and the last state written once.
TEST(CaptureProgress, OffATerminalEachStateIsAWholeLine)
{
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "on a terminal" : "off a terminal");
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        {
            velmora::ProgressLine progress(file, 40, inPlace);
            for (long done = 1; done <= 40; ++done) {
                progress.update(done);
            }
            progress.end();
        }
        std::rewind(file);
        std::string text;
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
            text.push_back(static_cast<char>(c));
        }
        std::fclose(file);
        EXPECT_EQ(text.find("frame 40 of 40  "), inPlace ? 1u : 0u) << text;
        EXPECT_EQ(text.find('\r') != std::string::npos, inPlace) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_EQ(text.back(), '\n') << text;
    }
}
