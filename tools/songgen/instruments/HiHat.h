// Synthesised hi-hat: six detuned pulse oscillators at inharmonic ratios
// (the classic analogue "metal" recipe) plus noise, high-passed.
// The decay time decides between a closed and an open hat.
#pragma once

#include "common/Random.h"
#include "songgen/dsp/Oscillator.h"
#include "songgen/dsp/StateVariableFilter.h"
#include "songgen/instruments/Voice.h"

#include <array>
#include <cstdint>

namespace velmora::songgen {

class HiHat : public Voice {
public:
    HiHat(double decaySeconds, float velocity, std::uint64_t seed, double sampleRate = cdSampleRate);

    StereoFrame next() override;
    bool finished() const override { return position_ >= lengthSamples_; }

private:
    float velocity_;
    tools::Random noise_;
    double sampleRate_;
    std::array<Oscillator, 6> metal_;
    StateVariableFilter highPass_;
    StateVariableFilter presence_;
    long lengthSamples_;
    long position_ = 0;
    double env_ = 1.0;
    double coef_;
};

}  // namespace velmora::songgen
