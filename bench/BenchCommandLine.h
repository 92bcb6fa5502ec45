// The GL benchmarks' command lines: WIDTH HEIGHT [FRAMES [SONG_POSITION ...]]
// as operands, read the tools' way (common/CommandLine.h), so that a bad
// number ends the run with one line and exit 2 instead of being read as 0.
#pragma once

#include "common/CommandLine.h"
#include "core/Settings.h"

#include <optional>
#include <string>

namespace velmora::bench {

class BenchCommandLine {
public:
    int width = 0;
    int height = 0;
    int frames = 0;
    double songPosition = 0.32;  // a moment with bricks, ball, paddle and the spot lights in the frame

    // WIDTH and HEIGHT, the window's; more operands and options may follow.
    BenchCommandLine(const std::string& program, const std::string& description, std::string usage)
        : app_(program + ": " + description, program),
          usage_(std::move(usage))
    {
        tools::useToolConventions(app_, usage_);
        // Needed, so no default is shown.
        tools::addWholeNumber(app_, "WIDTH", width, 1, largestWindowSide, "")
            ->required()
            ->description("the window's width");
        tools::addWholeNumber(app_, "HEIGHT", height, 1, largestWindowSide, "")
            ->required()
            ->description("the window's height");
    }

    // FRAMES and SONG_POSITION, after WIDTH and HEIGHT.
    void takeFramesAndPosition(int defaultFrames)
    {
        frames = defaultFrames;
        tools::addWholeNumber(app_, "FRAMES", frames, 1, 1000000, "how many frames are timed");
        tools::addSongFraction(app_, "SONG_POSITION", songPosition, "where in the song, a fraction from 0 to 1");
    }

    CLI::App& app() { return app_; }

    // The help (the result is 0), a refusal (2), or nothing: the run goes on.
    std::optional<int> read(int argc, char** argv)
    {
        return tools::readCommandLine(app_, tools::argumentsOf(argc, argv), usage_);
    }

private:
    CLI::App app_;
    std::string usage_;
};

}  // namespace velmora::bench
