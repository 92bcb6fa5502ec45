// Synthesised snare: pitched body plus filtered noise.
#include "songgen/instruments/SnareDrum.h"

#include <algorithm>
#include <cmath>

namespace velmora::songgen {

SnareDrum::SnareDrum(float velocity, std::uint64_t seed, double sampleRate)
    : velocity_(velocity),
      noise_(seed),
      sampleRate_(sampleRate),
      body_(Waveform::Triangle, sampleRate),
      rattleHigh_(FilterMode::HighPass, sampleRate),
      rattleLow_(FilterMode::LowPass, sampleRate)
{
    body_.setFrequency(190.0);
    // Together the two filters keep the rattle roughly between 1.8 and 9 kHz, clear of the 190 Hz
    // body.
    rattleHigh_.setCutoff(1800.0, 0.1);
    rattleLow_.setCutoff(9000.0, 0.0);
    // By 0.35 s the noise has decayed for 4.7 time constants, to about 0.009, and next() fades out
    // that rest over the last 10 ms.
    lengthSamples_ = static_cast<long>(0.35 * sampleRate);
    // The body decays faster than the noise, 45 against 75 ms, so the hit begins pitched and ends
    // as rattle.
    bodyCoef_ = std::exp(-1.0 / (0.045 * sampleRate));
    noiseCoef_ = std::exp(-1.0 / (0.075 * sampleRate));
}

StereoFrame SnareDrum::next()
{
    if (finished())
        return {};
    // Starts at exactly zero and reaches full level after 0.8 ms, which avoids a step at the
    // onset.
    const double attack = std::min(1.0, static_cast<double>(position_) / (0.0008 * sampleRate_));
    const long remaining = lengthSamples_ - position_;
    const double tail = std::min(1.0, static_cast<double>(remaining) / (0.01 * sampleRate_));
    const double tone = body_.next() * bodyEnv_ * 0.55;
    const double rattle = rattleLow_.process(rattleHigh_.process(noise_.bipolar())) * noiseEnv_ * 0.9;
    bodyEnv_ *= bodyCoef_;
    noiseEnv_ *= noiseCoef_;
    ++position_;
    const auto s = static_cast<float>((tone + rattle) * attack * tail * velocity_);
    return {s, s};
}

}  // namespace velmora::songgen
