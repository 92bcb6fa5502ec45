// Build-up riser: noise through a band-pass whose centre sweeps up over the
// whole note, with a saw "siren" gliding up two octaves underneath and the
// level swelling towards the end. The note length is the sweep length, so
// the arrangement decides how long the tension lasts.
#pragma once

#include "common/Random.h"
#include "songgen/dsp/Oscillator.h"
#include "songgen/dsp/StateVariableFilter.h"
#include "songgen/instruments/Voice.h"

#include <cstdint>

namespace velmora::songgen {

class RiserVoice : public Voice {
public:
    RiserVoice(long durationSamples, double baseHz, float velocity, std::uint64_t seed,
               double sampleRate = cdSampleRate);

    StereoFrame next() override;
    bool finished() const override { return position_ >= durationSamples_ + fadeSamples_; }

private:
    long durationSamples_;
    long fadeSamples_;
    double baseHz_;
    float velocity_;
    tools::Random noiseLeft_;
    tools::Random noiseRight_;
    Oscillator siren_;
    StateVariableFilter sweepLeft_;
    StateVariableFilter sweepRight_;
    StateVariableFilter sirenFilter_;
    long position_ = 0;
};

}  // namespace velmora::songgen
