// Synthesised crash cymbal: stereo noise and metal, long decay.
#include "songgen/instruments/Cymbal.h"

#include <algorithm>
#include <cmath>

namespace velmora::songgen {

namespace {
// Mixes a bank of square oscillators with noise, high-passes the result separately for each side
// and applies a decaying gain. The metal part is common to both sides, while the noise differs,
// which gives the width. The per-frame state advances at the end of next, after the gain has used
// it.
constexpr std::array<double, 6> metalHz{205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
constexpr double metalScale = 3.1;
constexpr double length = 3.2;
constexpr double decay = 0.75;
}  // namespace

Cymbal::Cymbal(float velocity, std::uint64_t seed, double sampleRate)
    : velocity_(velocity),
      noiseLeft_(seed),
      noiseRight_(tools::Random::mix(seed, 7)),
      sampleRate_(sampleRate),
      highLeft_(FilterMode::HighPass, sampleRate),
      highRight_(FilterMode::HighPass, sampleRate)
{
    for (std::size_t i = 0; i < metal_.size(); ++i) {
        metal_[i] = Oscillator(Waveform::Square, sampleRate);
        metal_[i].setFrequency(metalHz[i] * metalScale);
        // Phases are drawn from the left noise generator, so they shift its later sequence;
        // changing the number of draws changes the sound for a given seed.
        metal_[i].setPhase(noiseLeft_.unit());
    }
    highLeft_.setCutoff(4200.0, 0.15);
    highRight_.setCutoff(4600.0, 0.15);
    lengthSamples_ = static_cast<long>(length * sampleRate);
    // Per-frame multiplier that brings the level down to 1/e after 0.75 s.
    coef_ = std::exp(-1.0 / (decay * sampleRate));
    sizzleCoef_ = std::exp(-1.0 / (0.12 * sampleRate));
}

StereoFrame Cymbal::next()
{
    if (finished())
        return {};
    double metal = 0.0;
    for (auto& osc : metal_)
        metal += osc.next();
    metal *= 1.0 / 6.0;
    // The first ~100 ms are brighter and louder, then the wash remains.
    const double level = env_ * (0.6 + 0.4 * sizzle_);
    const double attack = std::min(1.0, static_cast<double>(position_) / (0.001 * sampleRate_));
    const long remaining = lengthSamples_ - position_;
    // The decay alone still leaves about 1.4% at 3.2 s, so the last 50 ms are ramped down towards
    // zero to avoid a click.
    const double tail = std::min(1.0, static_cast<double>(remaining) / (0.05 * sampleRate_));
    const double gain = level * attack * tail * velocity_;
    const double left = highLeft_.process(static_cast<float>(noiseLeft_.bipolar() * 0.8 + metal * 0.5));
    const double right = highRight_.process(static_cast<float>(noiseRight_.bipolar() * 0.8 + metal * 0.5));
    env_ *= coef_;
    sizzle_ *= sizzleCoef_;
    ++position_;
    return {static_cast<float>(left * gain), static_cast<float>(right * gain)};
}

}  // namespace velmora::songgen
