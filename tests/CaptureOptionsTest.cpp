// velmora-capture's command line without a capture: what a bare output name
// gives is what the README promises.
#include "capture/CaptureOptions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

namespace velmora {
namespace {

TEST(CaptureCommandLine, ABareOutputGetsTheDefaultsTheReadmeDocuments)
{
    // "./velmora-capture /tmp/velmora.mp4   # 1920x1080, 60 frames/s, the whole song"
    std::ifstream readme(VELMORA_README);
    const std::regex example(R"(\./velmora-capture (\S+\.mp4)\s+# (\d+)x(\d+), (\d+) frames/s, the whole song)");
    std::string line;  // the match points into it: it outlives the search
    std::smatch documented;
    bool found = false;
    while (!found && std::getline(readme, line)) {
        found = std::regex_search(line, documented, example);
    }
    ASSERT_TRUE(found) << "the README's example of a bare capture, in " << VELMORA_README;

    const auto parsed = parseCaptureOptions({documented[1].str()});
    ASSERT_TRUE(std::holds_alternative<CaptureOptions>(parsed)) << std::get<std::string>(parsed);
    const CaptureOptions& options = std::get<CaptureOptions>(parsed);
    EXPECT_EQ(options.output, documented[1].str());
    EXPECT_EQ(std::to_string(options.width), documented[2].str());
    EXPECT_EQ(std::to_string(options.height), documented[3].str());
    EXPECT_EQ(std::to_string(options.fps), documented[4].str());
    EXPECT_EQ(options.from, 0.0) << "the whole song";
    EXPECT_EQ(options.to, 1.0) << "the whole song";
}

}  // namespace
}  // namespace velmora
