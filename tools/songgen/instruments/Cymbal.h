// Synthesised crash cymbal: wide stereo noise and high metal with a long
// decay, the punctuation on downbeats of drops and accents.
#pragma once

#include "common/Random.h"
#include "songgen/dsp/Oscillator.h"
#include "songgen/dsp/StateVariableFilter.h"
#include "songgen/instruments/Voice.h"

#include <array>
#include <cstdint>

namespace velmora::songgen {

class Cymbal : public Voice {
public:
    Cymbal(float velocity, std::uint64_t seed, double sampleRate = cdSampleRate);

    StereoFrame next() override;
    bool finished() const override { return position_ >= lengthSamples_; }

private:
    float velocity_;
    tools::Random noiseLeft_;
    tools::Random noiseRight_;
    double sampleRate_;
    std::array<Oscillator, 6> metal_;
    StateVariableFilter highLeft_;
    StateVariableFilter highRight_;
    long lengthSamples_;
    long position_ = 0;
    double env_ = 1.0;
    double coef_;
    double sizzle_ = 1.0;
    double sizzleCoef_;
};

}  // namespace velmora::songgen
