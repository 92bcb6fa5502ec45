// Synthesised kick: falling sine, noise click, soft saturation.
#include "songgen/instruments/KickDrum.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::songgen {

namespace {
constexpr double attackSeconds = 0.0005;  // just enough to start without a step
constexpr double tailFadeSeconds = 0.06;  // lets the low body die away instead of stopping
}  // namespace

KickDrum::KickDrum(const KickSettings& settings, float velocity, std::uint64_t seed, double sampleRate)
    : settings_(settings),
      velocity_(velocity),
      noise_(seed),
      sampleRate_(sampleRate)
{
    lengthSamples_ = static_cast<long>(settings.length * sampleRate);
    // At least one sample, because next() divides by this count.
    fadeSamples_ = std::max(1L, static_cast<long>(tailFadeSeconds * sampleRate));
    pitchCoef_ = std::exp(-1.0 / (settings.pitchDecay * sampleRate));
    ampCoef_ = std::exp(-1.0 / (settings.ampDecay * sampleRate));
    clickCoef_ = std::exp(-1.0 / (0.003 * sampleRate));
    // Scales the saturated signal so that an input of 1 comes out as 1: for a drive of 1.8, tanh
    // gives 0.947 and the factor is 1.056. A drive of zero would divide by zero.
    driveNorm_ = 1.0 / std::tanh(settings.drive);
}

StereoFrame KickDrum::next()
{
    if (finished())
        return {};
    const double hz = settings_.endHz + (settings_.startHz - settings_.endHz) * pitchEnv_;
    // Adding up the phase step by step keeps the sine continuous while its frequency changes on
    // each sample. The wrap below keeps the phase within one cycle, so it loses no precision.
    phase_ += hz / sampleRate_;
    phase_ -= std::floor(phase_);
    const double body = std::sin(2.0 * std::numbers::pi * phase_) * ampEnv_;
    const double click = noise_.bipolar() * clickEnv_ * settings_.click;

    double shape = std::min(1.0, static_cast<double>(position_) / (attackSeconds * sampleRate_));
    const long remaining = lengthSamples_ - position_;
    if (remaining < fadeSamples_)
        shape *= static_cast<double>(remaining) / static_cast<double>(fadeSamples_);

    // Level and fades are applied after the saturation, so velocity changes the loudness and not
    // the amount of distortion.
    const double out = std::tanh((body + click) * settings_.drive) * driveNorm_ * shape * velocity_;
    pitchEnv_ *= pitchCoef_;
    ampEnv_ *= ampCoef_;
    clickEnv_ *= clickCoef_;
    ++position_;
    const auto s = static_cast<float>(out);
    return {s, s};
}

}  // namespace velmora::songgen
