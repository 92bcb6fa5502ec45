// Tempo-synced ping-pong delay used as a send effect: echoes bounce between
// left and right and get darker and thinner with each repeat, so they sit
// behind the dry sound instead of muddying it.
#pragma once

#include "songgen/dsp/AudioBuffer.h"
#include "songgen/dsp/OnePole.h"

#include <cstddef>
#include <vector>

namespace velmora::songgen {

class StereoDelay {
public:
    StereoDelay(std::size_t delaySamples, float feedback, double sampleRate = cdSampleRate);

    // Returns the wet signal only.
    StereoFrame process(StereoFrame in);

private:
    std::vector<float> left_;
    std::vector<float> right_;
    std::size_t index_ = 0;
    float feedback_;
    OnePole damping_;
    OnePole thinning_;
};

}  // namespace velmora::songgen
