// Stereo algorithmic reverb (parallel damped combs into series all-passes,
// the well-known Schroeder/Moorer layout) used as a send effect.
// A short pre-delay and a high-pass on the input keep the low end and the
// attacks dry, so the space is heard around the sounds, not over them.
#pragma once

#include "songgen/dsp/AudioBuffer.h"
#include "songgen/dsp/OnePole.h"

#include <array>
#include <cstddef>
#include <vector>

namespace velmora::songgen {

struct ReverbSettings {
    float feedback = 0.86f;  // decay length
    float damping = 0.3f;    // high-frequency loss per pass
    float width = 1.0f;      // 0 mono .. 1 full stereo
    double preDelay = 0.02;  // seconds
};

class Reverb {
public:
    explicit Reverb(const ReverbSettings& settings = {}, double sampleRate = cdSampleRate);

    // Returns the wet signal only.
    StereoFrame process(StereoFrame in);

private:
    struct Comb {
        std::vector<float> buffer;
        std::size_t index = 0;
        float store = 0.0f;
        float process(float in, float feedback, float damping);
    };
    struct Allpass {
        std::vector<float> buffer;
        std::size_t index = 0;
        float process(float in);
    };
    struct Channel {
        std::array<Comb, 8> combs;
        std::array<Allpass, 4> allpasses;
        float process(float in, float feedback, float damping);
    };

    ReverbSettings settings_;
    Channel left_;
    Channel right_;
    std::vector<float> preDelay_;
    std::size_t preIndex_ = 0;
    OnePole inputHighPass_;
};

}  // namespace velmora::songgen
