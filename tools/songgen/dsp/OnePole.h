// First-order low/high-pass, for gentle tone shaping inside effects and drums
// where a resonant filter would be overkill.
#pragma once

#include <cmath>
#include <numbers>

namespace velmora::songgen {

class OnePole {
public:
    OnePole() = default;
    OnePole(double cutoffHz, double sampleRate) { setCutoff(cutoffHz, sampleRate); }

    void setCutoff(double cutoffHz, double sampleRate)
    {
        coef_ = static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * cutoffHz / sampleRate));
    }

    float lowPass(float x)
    {
        state_ += coef_ * (x - state_);
        return state_;
    }

    float highPass(float x) { return x - lowPass(x); }

private:
    float coef_ = 1.0f;
    float state_ = 0.0f;
};

}  // namespace velmora::songgen
