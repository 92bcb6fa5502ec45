// Synthesised hi-hat: inharmonic pulse "metal" plus noise.
#include "songgen/instruments/HiHat.h"

#include <algorithm>
#include <cmath>

namespace velmora::songgen {

namespace {
// Ratios of the six square oscillators in the classic analogue drum machines.
constexpr std::array<double, 6> metalHz{205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
// Multiplies the whole cluster by one factor, so the ratios between partials stay as they are:
// 205.3 becomes 328.48 Hz and 800 becomes 1280 Hz.
constexpr double metalScale = 1.6;
}  // namespace

HiHat::HiHat(double decaySeconds, float velocity, std::uint64_t seed, double sampleRate)
    : velocity_(velocity),
      noise_(seed),
      sampleRate_(sampleRate),
      highPass_(FilterMode::HighPass, sampleRate),
      presence_(FilterMode::BandPass, sampleRate)
{
    for (std::size_t i = 0; i < metal_.size(); ++i) {
        metal_[i] = Oscillator(Waveform::Square, sampleRate);
        metal_[i].setFrequency(metalHz[i] * metalScale);
        // Start phases come from the same generator as the noise, so these six draws shift the
        // noise that follows; changing their number or order changes the hit a given seed
        // produces.
        metal_[i].setPhase(noise_.unit());
    }
    highPass_.setCutoff(7200.0, 0.2);
    presence_.setCutoff(10500.0, 0.3);
    // Six time constants bring the envelope down to e^-6, about 0.0025, before the voice ends. A
    // decay of 0.035 s thus lasts 0.21 s.
    lengthSamples_ = static_cast<long>(decaySeconds * 6.0 * sampleRate);
    coef_ = std::exp(-1.0 / (decaySeconds * sampleRate));
}

StereoFrame HiHat::next()
{
    if (finished())
        return {};
    double metal = 0.0;
    for (auto& osc : metal_)
        metal += osc.next();
    const double source = metal * (1.0 / 6.0) + noise_.bipolar() * 0.6;
    const double bright = highPass_.process(static_cast<float>(source));
    const double shaped = bright + 0.5 * presence_.process(static_cast<float>(bright));
    const double attack = std::min(1.0, static_cast<double>(position_) / (0.0004 * sampleRate_));
    const long remaining = lengthSamples_ - position_;
    // Fades the last 5 ms towards zero, because the envelope is still slightly above it at the
    // end.
    const double tail = std::min(1.0, static_cast<double>(remaining) / (0.005 * sampleRate_));
    const auto s = static_cast<float>(shaped * env_ * attack * tail * velocity_);
    env_ *= coef_;
    ++position_;
    return {s, s};
}

}  // namespace velmora::songgen
