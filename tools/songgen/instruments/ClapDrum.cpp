// Synthesised hand clap: noise bursts and a band-passed tail.
#include "songgen/instruments/ClapDrum.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora::songgen {

namespace {
// Shapes two independent noise streams with one shared envelope, after band-passing each side
// around a slightly different centre. envelopeAt works in seconds from the start of the clap, and
// next converts the frame position to that time, then advances it until the fixed length is
// reached.
constexpr std::array<double, 3> burstStarts{0.0, 0.0095, 0.0185};
constexpr double burstRise = 0.0004;
constexpr double burstDecay = 0.0035;
constexpr double tailStart = 0.026;
constexpr double tailDecay = 0.07;
constexpr double length = 0.4;
}  // namespace

ClapDrum::ClapDrum(float velocity, std::uint64_t seed, double sampleRate)
    : velocity_(velocity),
      noiseLeft_(seed),
      noiseRight_(tools::Random::mix(seed, 1)),
      sampleRate_(sampleRate),
      bandLeft_(FilterMode::BandPass, sampleRate),
      bandRight_(FilterMode::BandPass, sampleRate)
{
    bandLeft_.setCutoff(1150.0, 0.35);
    bandRight_.setCutoff(1300.0, 0.35);
    lengthSamples_ = static_cast<long>(length * sampleRate);
}

// Takes the loudest of the bursts and the tail instead of their sum, so overlaps never add up. At
// 0.0095 s the first burst has decayed to about 0.07 just as the second begins to rise.
double ClapDrum::envelopeAt(double t) const
{
    double env = 0.0;
    for (double start : burstStarts) {
        const double local = t - start;
        if (local >= 0.0)
            env = std::max(env, std::min(1.0, local / burstRise) * std::exp(-local / burstDecay));
    }
    if (t >= tailStart) {
        const double local = t - tailStart;
        env = std::max(env, 0.7 * std::min(1.0, local / burstRise) * std::exp(-local / tailDecay));
    }
    // Fades linearly over the last 10 ms so the cut-off does not click: at 0.395 s the factor is
    // 0.5.
    const double remaining = length - t;
    return env * std::clamp(remaining / 0.01, 0.0, 1.0);
}

StereoFrame ClapDrum::next()
{
    if (finished())
        return {};
    const double env = envelopeAt(static_cast<double>(position_) / sampleRate_) * velocity_ * 2.2;
    ++position_;
    // Independent noise per side gives the clap some width in the room.
    return {static_cast<float>(bandLeft_.process(noiseLeft_.bipolar()) * env),
            static_cast<float>(bandRight_.process(noiseRight_.bipolar()) * env)};
}

}  // namespace velmora::songgen
