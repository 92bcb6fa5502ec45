// Side-chain envelope driven by kick hits.
#include "songgen/dsp/Ducker.h"

#include <algorithm>

namespace velmora::songgen {

Ducker::Ducker(const DuckerSettings& settings, double sampleRate)
    : attackSamples_(std::max(1.0, settings.attack * sampleRate)),
      holdSamples_(settings.hold * sampleRate),
      releaseSamples_(std::max(1.0, settings.release * sampleRate))
{}

void Ducker::trigger()
{
    // Start from the current depth so a kick during the release never jumps.
    startAmount_ = amount_;
    position_ = 0.0;
    active_ = true;
}

float Ducker::next()
{
    if (!active_)
        return 0.0f;
    const double t = position_;
    if (t < attackSamples_) {
        amount_ = startAmount_ + (1.0 - startAmount_) * (t / attackSamples_);
    } else if (t < attackSamples_ + holdSamples_) {
        amount_ = 1.0;
    } else {
        const double x = (t - attackSamples_ - holdSamples_) / releaseSamples_;
        if (x >= 1.0) {
            amount_ = 0.0;
            active_ = false;
        } else {
            // Quadratic recovery: fast at first, landing softly at unity.
            amount_ = (1.0 - x) * (1.0 - x);
        }
    }
    position_ += 1.0;
    return static_cast<float>(amount_);
}

}  // namespace velmora::songgen
