// Side-chain envelope: every kick pushes the ducked tracks down quickly and
// lets them swell back before the next beat, the "pumping" that makes room
// for the kick and gives pads and bass their groove.
// next() returns how far to duck, 0 (not at all) .. 1 (fully); each track
// scales that by its own depth.
#pragma once

#include "songgen/dsp/AudioBuffer.h"

namespace velmora::songgen {

struct DuckerSettings {
    double attack = 0.004;  // seconds to reach full duck (a ramp, not a step)
    double hold = 0.025;    // seconds held down under the kick's body
    double release = 0.3;   // seconds back to unity
};

class Ducker {
public:
    explicit Ducker(const DuckerSettings& settings = {}, double sampleRate = cdSampleRate);

    void trigger();
    float next();

private:
    double attackSamples_;
    double holdSamples_;
    double releaseSamples_;
    double amount_ = 0.0;
    double startAmount_ = 0.0;
    double position_ = 0.0;
    bool active_ = false;
};

}  // namespace velmora::songgen
