// Resonant state-variable filter (trapezoidal / zero-delay-feedback form).
#include "songgen/dsp/StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::songgen {

// Filters one sample at a time using two integrator states that carry over between calls.
// setCutoff turns cutoff and resonance into coefficients without touching those states, so a sweep
// continues smoothly, and process picks the output by mode. The constructor sets a cutoff so the
// coefficients are valid before first use.
StateVariableFilter::StateVariableFilter(FilterMode mode, double sampleRate) : mode_(mode), sampleRate_(sampleRate)
{
    setCutoff(1000.0, 0.0);
}

void StateVariableFilter::setCutoff(double cutoffHz, double resonance)
{
    // Written so that NaN falls to the safe side of each test.
    const double maxCutoff = maxCutoffRatio * sampleRate_;
    if (!(cutoffHz > minCutoffHz))
        cutoffHz = minCutoffHz;
    if (!(cutoffHz < maxCutoff))
        cutoffHz = maxCutoff;
    if (!(resonance > 0.0))
        resonance = 0.0;
    if (!(resonance < 1.0))
        resonance = 1.0;

    // The tangent compensates for the frequency warping of the trapezoidal rule; the 0.45 cap
    // keeps its argument below pi/2, where it would blow up.
    const double g = std::tan(std::numbers::pi * cutoffHz / sampleRate_);
    damping_ = 2.0 - (2.0 - minDamping) * resonance;
    a1_ = 1.0 / (1.0 + g * (g + damping_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

float StateVariableFilter::process(float x)
{
    const double v0 = x;
    const double v3 = v0 - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    // Trapezoidal update: needs the old state, so it must follow v1 and v2.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (mode_) {
    case FilterMode::LowPass: return static_cast<float>(v2);
    case FilterMode::BandPass: return static_cast<float>(v1);
    case FilterMode::HighPass: return static_cast<float>(v0 - damping_ * v1 - v2);
    }
    return 0.0f;
}

void StateVariableFilter::reset()
{
    ic1_ = 0.0;
    ic2_ = 0.0;
}

}  // namespace velmora::songgen
