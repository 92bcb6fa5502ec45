// Band-limited oscillator: sine, PolyBLEP saw and pulse, triangle.
#include "songgen/dsp/Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::songgen {

Oscillator::Oscillator(Waveform wave, double sampleRate) : wave_(wave), sampleRate_(sampleRate) {}

void Oscillator::setFrequency(double hz)
{
    // PolyBLEP assumes less than one discontinuity per two samples.
    increment_ = std::clamp(hz / sampleRate_, 0.0, 0.45);
}

void Oscillator::setPhase(double phase01)
{
    phase_ = phase01 - std::floor(phase01);
}

void Oscillator::setPulseWidth(double width)
{
    pulseWidth_ = std::clamp(width, 0.05, 0.95);
}

double Oscillator::polyBlep(double t, double dt)
{
    if (dt <= 0.0)
        return 0.0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

float Oscillator::next()
{
    const double t = phase_;
    const double dt = increment_;
    double value = 0.0;
    switch (wave_) {
    case Waveform::Sine: value = std::sin(2.0 * std::numbers::pi * t); break;
    case Waveform::Saw: value = 2.0 * t - 1.0 - polyBlep(t, dt); break;
    case Waveform::Square: {
        value = t < pulseWidth_ ? 1.0 : -1.0;
        value += polyBlep(t, dt);
        double falling = t + 1.0 - pulseWidth_;
        falling -= std::floor(falling);
        value -= polyBlep(falling, dt);
        break;
    }
    case Waveform::Triangle:
        // The triangle has no jumps, only corners; its harmonics fall at
        // 12 dB/octave, so the naive shape is already clean enough.
        value = 1.0 - 4.0 * std::abs(t - 0.5);
        break;
    }
    phase_ += dt;
    if (phase_ >= 1.0)
        phase_ -= 1.0;
    return static_cast<float>(value);
}

}  // namespace velmora::songgen
