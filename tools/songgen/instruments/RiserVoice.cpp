// Build-up riser: sweeping band-passed noise over a rising saw.
#include "songgen/instruments/RiserVoice.h"

#include <algorithm>
#include <cmath>

namespace velmora::songgen {

namespace {
constexpr double sweepFromHz = 250.0;
// The sweep is exponential, equal octaves in equal time: halfway through, the centre is 250 *
// sqrt(40), about 1580 Hz.
constexpr double sweepRatio = 40.0;  // ends at 10 kHz
constexpr long controlInterval = 32;
}  // namespace

// A duration of at least one sample keeps the progress division valid. The right noise gets a seed
// derived from the left one, so the sides differ yet stay repeatable.
RiserVoice::RiserVoice(long durationSamples, double baseHz, float velocity, std::uint64_t seed, double sampleRate)
    : durationSamples_(std::max(1L, durationSamples)),
      fadeSamples_(static_cast<long>(0.008 * sampleRate)),
      baseHz_(baseHz),
      velocity_(velocity),
      noiseLeft_(seed),
      noiseRight_(tools::Random::mix(seed, 3)),
      siren_(Waveform::Saw, sampleRate),
      sweepLeft_(FilterMode::BandPass, sampleRate),
      sweepRight_(FilterMode::BandPass, sampleRate),
      sirenFilter_(FilterMode::LowPass, sampleRate)
{}

StereoFrame RiserVoice::next()
{
    if (finished())
        return {};
    const double progress = std::min(1.0, static_cast<double>(position_) / static_cast<double>(durationSamples_));
    // Position 0 passes this test, which matters because the constructor sets no cutoff or siren
    // pitch. Later updates come every 32 samples to spare the pow() calls and filter updates.
    if (position_ % controlInterval == 0) {
        const double centre = sweepFromHz * std::pow(sweepRatio, progress);
        sweepLeft_.setCutoff(centre, 0.55);
        sweepRight_.setCutoff(centre * 1.12, 0.55);
        siren_.setFrequency(baseHz_ * std::pow(4.0, progress));
        sirenFilter_.setCutoff(centre * 0.8, 0.3);
    }
    // Swell: mostly in the second half, as the ear expects from a build.
    double level = 0.08 + 0.92 * progress * progress;
    // Past the note length the sweep stays at its top while the level falls to zero. If the fade
    // has no samples, finished() returns earlier and this division is not reached.
    if (position_ >= durationSamples_)
        level *= 1.0 - static_cast<double>(position_ - durationSamples_) / static_cast<double>(fadeSamples_);
    // The fade-in is a fixed 400 samples, so its time depends on the sample rate: about 9 ms at
    // 44.1 kHz.
    level *= std::min(1.0, static_cast<double>(position_) / 400.0);
    const double siren = sirenFilter_.process(siren_.next()) * 0.35;
    const double left = sweepLeft_.process(noiseLeft_.bipolar()) * 1.6 + siren;
    const double right = sweepRight_.process(noiseRight_.bipolar()) * 1.6 + siren;
    ++position_;
    const double gain = level * velocity_;
    return {static_cast<float>(left * gain), static_cast<float>(right * gain)};
}

}  // namespace velmora::songgen
