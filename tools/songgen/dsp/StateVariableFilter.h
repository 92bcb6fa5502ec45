// Resonant state-variable filter (trapezoidal / zero-delay-feedback form).
// This topology stays stable for every cutoff and damping value, also while
// the cutoff is swept every few samples, which is exactly what the filter
// sweeps in the builds do. Cutoff and resonance are clamped to a safe range
// so that no patch or automation value can make it ring without bound.
#pragma once

#include "songgen/dsp/AudioBuffer.h"

namespace velmora::songgen {

enum class FilterMode { LowPass, BandPass, HighPass };

class StateVariableFilter {
public:
    static constexpr double minCutoffHz = 20.0;
    static constexpr double maxCutoffRatio = 0.45;  // of the sample rate
    // Damping at full resonance: the peak gain is about 1/`minDamping`.
    static constexpr double minDamping = 0.05;

    explicit StateVariableFilter(FilterMode mode = FilterMode::LowPass, double sampleRate = cdSampleRate);

    // resonance 0 = no peak (Q 0.5), 1 = strong peak (Q 20).
    void setCutoff(double cutoffHz, double resonance);
    float process(float x);
    void reset();

private:
    FilterMode mode_;
    double sampleRate_;
    double damping_ = 2.0;
    double a1_ = 1.0;
    double a2_ = 0.0;
    double a3_ = 0.0;
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

}  // namespace velmora::songgen
