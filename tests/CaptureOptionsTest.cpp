// velmora-capture's command line without a capture: what a bare output name
// gives is what the README promises.
#include "capture/CaptureOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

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

}  // namespace
}  // namespace velmora
