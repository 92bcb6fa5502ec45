// Synthesised hand clap: three quick noise bursts (several hands not quite
// together) followed by a short band-passed tail.
#pragma once

#include "common/Random.h"
#include "songgen/dsp/StateVariableFilter.h"
#include "songgen/instruments/Voice.h"

#include <cstdint>

namespace velmora::songgen {

class ClapDrum : public Voice {
public:
    ClapDrum(float velocity, std::uint64_t seed, double sampleRate = cdSampleRate);

    StereoFrame next() override;
    bool finished() const override { return position_ >= lengthSamples_; }

private:
    double envelopeAt(double seconds) const;

    float velocity_;
    tools::Random noiseLeft_;
    tools::Random noiseRight_;
    double sampleRate_;
    StateVariableFilter bandLeft_;
    StateVariableFilter bandRight_;
    long lengthSamples_;
    long position_ = 0;
};

}  // namespace velmora::songgen
