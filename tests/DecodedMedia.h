// A media file read back through libavformat and decoded: what its streams
// are, every video frame as RGB, and how much sound it plays.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora::testing {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // rows top-down
};

struct DecodedMedia {
    std::string error;  // empty when the file was read to its end
    int videoStreams = 0;
    int audioStreams = 0;
    std::string videoCodec;
    int width = 0;
    int height = 0;
    std::vector<Picture> frames;
    std::vector<double> frameSeconds;  // each frame's time
    double audioSeconds = 0.0;         // decoded samples over the sample rate
};

// `concatList`: the file is a list for FFmpeg's concat demuxer.
DecodedMedia decodeMedia(const std::filesystem::path& path, bool concatList = false);

// The mean of |a - b| over every channel of every pixel (255 when the sizes differ).
double meanDifference(const Picture& a, const Picture& b);
// The fraction of pixels with a channel more than `tolerance` apart.
double differingShare(const Picture& a, const Picture& b, int tolerance);

}  // namespace velmora::testing
