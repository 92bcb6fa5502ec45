// Synthesised kick: a sine whose pitch falls fast from a knock to a sub tone,
// a short noise click for definition, and soft saturation for weight.
// With long settings the same voice doubles as the sub "boom" under drops.
#pragma once

#include "common/Random.h"
#include "songgen/instruments/Voice.h"

#include <cstdint>

namespace velmora::songgen {

struct KickSettings {
    double startHz = 160.0;    // pitch at the hit
    double endHz = 48.0;       // pitch it falls to
    double pitchDecay = 0.04;  // seconds (time constant of the fall)
    double ampDecay = 0.3;     // seconds (time constant of the body)
    double length = 0.5;       // seconds until the voice is done
    double click = 0.25;       // level of the noise transient
    double drive = 1.8;        // tanh saturation amount, > 0
};

class KickDrum : public Voice {
public:
    KickDrum(const KickSettings& settings, float velocity, std::uint64_t seed, double sampleRate = cdSampleRate);

    StereoFrame next() override;
    bool finished() const override { return position_ >= lengthSamples_; }

private:
    KickSettings settings_;
    float velocity_;
    tools::Random noise_;
    double sampleRate_;
    long lengthSamples_;
    long fadeSamples_;
    long position_ = 0;
    double phase_ = 0.0;
    double pitchEnv_ = 1.0;
    double pitchCoef_;
    double ampEnv_ = 1.0;
    double ampCoef_;
    double clickEnv_ = 1.0;
    double clickCoef_;
    double driveNorm_;
};

}  // namespace velmora::songgen
