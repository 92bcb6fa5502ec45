// Stereo sample storage shared by the renderer, the effects and the encoder.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace velmora::songgen {

// The whole tool works at CD rate: that is what the player decodes and what
// the encoder is fed, so there is never a resampling step to get wrong.
constexpr double cdSampleRate = 44100.0;

struct StereoFrame {
    float left = 0.0f;
    float right = 0.0f;
};

struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;

    StereoBuffer() = default;
    explicit StereoBuffer(std::size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}

    std::size_t frames() const { return left.size(); }

    void clear()
    {
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
    }
};

}  // namespace velmora::songgen
