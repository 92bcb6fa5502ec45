// ADSR amplitude/modulation envelope that never jumps.
#include "songgen/dsp/Envelope.h"

#include <algorithm>
#include <cmath>

namespace velmora::songgen {

namespace {

// The release aims at -`releaseOvershoot` instead of 0 so the exponential
// actually reaches zero; a small value keeps the curve natural, a large one
// keeps the first step small. 1% is a good balance for both.
constexpr double releaseOvershoot = 0.01;

// Decay time is taken as five time constants (within 1% of the target).
constexpr double decayTimeConstants = 5.0;

// Below this distance the decay snaps to the sustain level; the snap is far
// smaller than one step of any audible change.
constexpr double settleDistance = 1e-4;

}  // namespace

Envelope::Envelope(const AdsrSettings& settings, double sampleRate)
{
    const double attackSamples = std::max(settings.attack, minAttackSeconds) * sampleRate;
    const double decaySamples = std::max(settings.decay, minDecaySeconds) * sampleRate;
    const double releaseSamples = std::max(settings.release, minReleaseSeconds) * sampleRate;
    attackStep_ = 1.0 / attackSamples;
    decayCoef_ = std::exp(-decayTimeConstants / decaySamples);
    sustain_ = std::clamp(settings.sustain, 0.0, 1.0);
    releaseCoef_ = std::exp(-std::log((1.0 + releaseOvershoot) / releaseOvershoot) / releaseSamples);
}

void Envelope::noteOn()
{
    stage_ = Stage::Attack;
}

void Envelope::noteOff()
{
    if (stage_ != Stage::Idle)
        stage_ = Stage::Release;
}

float Envelope::next()
{
    switch (stage_) {
    case Stage::Idle: level_ = 0.0; break;
    case Stage::Attack:
        level_ += attackStep_;
        if (level_ >= 1.0) {
            level_ = 1.0;
            stage_ = Stage::Decay;
        }
        break;
    case Stage::Decay:
        level_ = sustain_ + (level_ - sustain_) * decayCoef_;
        if (level_ - sustain_ < settleDistance) {
            level_ = sustain_;
            // A plucked sound with no sustain is over once it has decayed.
            stage_ = sustain_ > 0.0 ? Stage::Sustain : Stage::Idle;
        }
        break;
    case Stage::Sustain: level_ = sustain_; break;
    case Stage::Release:
        level_ = (level_ + releaseOvershoot) * releaseCoef_ - releaseOvershoot;
        if (level_ <= 0.0) {
            level_ = 0.0;
            stage_ = Stage::Idle;
        }
        break;
    }
    return static_cast<float>(level_);
}

}  // namespace velmora::songgen
