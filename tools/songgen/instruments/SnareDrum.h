// Synthesised snare: a short pitched body plus band-limited noise rattle.
// Used for rolls and fills, where many quick hits must stay crisp.
#pragma once

#include "common/Random.h"
#include "songgen/dsp/Oscillator.h"
#include "songgen/dsp/StateVariableFilter.h"
#include "songgen/instruments/Voice.h"

#include <cstdint>

namespace velmora::songgen {

class SnareDrum : public Voice {
public:
    SnareDrum(float velocity, std::uint64_t seed, double sampleRate = cdSampleRate);

    StereoFrame next() override;
    bool finished() const override { return position_ >= lengthSamples_; }

private:
    float velocity_;
    tools::Random noise_;
    double sampleRate_;
    Oscillator body_;
    StateVariableFilter rattleHigh_;
    StateVariableFilter rattleLow_;
    long lengthSamples_;
    long position_ = 0;
    double bodyEnv_ = 1.0;
    double bodyCoef_;
    double noiseEnv_ = 1.0;
    double noiseCoef_;
};

}  // namespace velmora::songgen
