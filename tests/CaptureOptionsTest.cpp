// velmora-capture's command line without a capture: what a bare output name
// gives is what the README promises; parts by number; the frames of N parts.
#include "capture/CaptureOptions.h"
#include "capture/FramePlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

TEST(CaptureCommandLine, ABareOutputGetsTheDefaultsTheReadmeDocuments)
{
    // "./velmora-capture /tmp/velmora.mp4   # 1920x1080, 60 frames/s, the whole song"
    std::ifstream readme(VELMORA_README);
    const std::string command = "./velmora-capture ";
    char output[256] = {};
    int width = 0;
    int height = 0;
    int fps = 0;
    bool found = false;
    for (std::string line; !found && std::getline(readme, line);) {
        found = line.rfind(command, 0) == 0 && line.find("the whole song") != std::string::npos &&
                std::sscanf(line.c_str() + command.size(), "%255s # %dx%d, %d frames/s", output, &width, &height,
                            &fps) == 4;
    }
    ASSERT_TRUE(found) << "the README's example of a bare capture, in " << VELMORA_README;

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
    const struct {
        std::vector<std::string> args;
        double from;
        double to;
    } valid[] = {
        {{"--part", "1/1", "v.mp4"}, 0.0, 1.0},
        {{"--part", "3/4", "v.mp4"}, 0.5, 0.75},
        {{"v.mp4", "--part", "7/7"}, 6.0 / 7.0, 1.0},
    };
    for (const auto& c : valid) {
        const auto parsed = parseCaptureOptions(c.args);
        ASSERT_TRUE(std::holds_alternative<CaptureOptions>(parsed)) << std::get<std::string>(parsed);
        EXPECT_DOUBLE_EQ(std::get<CaptureOptions>(parsed).from, c.from) << c.args[1];
        EXPECT_DOUBLE_EQ(std::get<CaptureOptions>(parsed).to, c.to) << c.args[1];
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
        {{"--part", "2/4", "--from", "0.1", "v.mp4"}, "cannot be given with --from or --to"},
        {{"--to", "0.5", "--part", "1/2", "v.mp4"}, "cannot be given with --from or --to"},
    };
    for (const auto& c : refused) {
        const auto parsed = parseCaptureOptions(c.args);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.args[1];
        EXPECT_NE(std::get<std::string>(parsed).find(c.says), std::string::npos) << std::get<std::string>(parsed);
    }
}

// The N parts of a capture tile its frames exactly: each starts where the one
// before ends, the first at 0 and the last at the total, and no two differ in
// length by more than a frame.
TEST(CaptureFramePlan, TheNPartsTileTheWholeCapture)
{
    for (const double songLength : {0.05, 1.0, 30.0, 180.0, 181.37}) {
        for (const int fps : {1, 30, 60}) {
            for (const long parts : {1L, 2L, 3L, 4L, 7L, 64L}) {
                const FramePlan whole(songLength, fps, 0.0, 1.0);
                long next = 0;
                long shortest = whole.total();
                long longest = 0;
                for (long part = 1; part <= parts; ++part) {
                    const FramePlan plan = FramePlan::ofPart(songLength, fps, part, parts);
                    EXPECT_EQ(plan.first(), next)
                        << songLength << " s, " << fps << " fps, part " << part << "/" << parts;
                    EXPECT_EQ(plan.total(), whole.total());
                    next = plan.end();
                    shortest = std::min(shortest, plan.count());
                    longest = std::max(longest, plan.count());
                }
                EXPECT_EQ(next, whole.total()) << songLength << " s, " << fps << " fps, " << parts << " parts";
                EXPECT_LE(longest - shortest, 1);
            }
        }
    }
}

}  // namespace
}  // namespace velmora
