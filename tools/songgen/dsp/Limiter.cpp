// Look-ahead peak limiter for the master bus.
#include "songgen/dsp/Limiter.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>
#include <vector>

namespace velmora::songgen {

namespace {
// Aim a hair under the ceiling so float rounding of the final multiply can
// never tip a limited peak over it.
constexpr double safetyMargin = 1.0 - 1e-5;
}  // namespace

Limiter::Limiter(const LimiterSettings& settings, double sampleRate)
    : ceiling_(static_cast<float>(std::pow(10.0, settings.ceilingDb / 20.0))),
      target_(ceiling_ * safetyMargin),
      window_(std::max<std::size_t>(1, static_cast<std::size_t>(settings.lookahead * sampleRate))),
      releaseAlpha_(1.0 - std::exp(-1.0 / (std::max(settings.release, 1e-4) * sampleRate)))
{}

void Limiter::process(StereoBuffer& buffer) const
{
    const std::size_t frames = buffer.frames();
    const std::size_t window = window_;
    std::vector<float> delayLeft(window, 0.0f);
    std::vector<float> delayRight(window, 0.0f);
    std::vector<double> average(window, 1.0);
    double averageSum = static_cast<double>(window);
    std::deque<std::pair<std::size_t, double>> minimum;  // monotonic window minimum
    double released = 1.0;

    // Input frame n leaves the delay line window-1 frames later, exactly when
    // the moving average covers the window that started at n.
    for (std::size_t n = 0; n + 1 < frames + window; ++n) {
        const float inLeft = n < frames ? buffer.left[n] : 0.0f;
        const float inRight = n < frames ? buffer.right[n] : 0.0f;
        const double peak = std::max(std::abs(inLeft), std::abs(inRight));
        const double required = peak > target_ ? target_ / peak : 1.0;

        while (!minimum.empty() && minimum.back().second >= required)
            minimum.pop_back();
        minimum.emplace_back(n, required);
        if (minimum.front().first + window <= n)
            minimum.pop_front();
        const double held = minimum.front().second;

        released = held < released ? held : released + (held - released) * releaseAlpha_;

        const std::size_t slot = n % window;
        averageSum += released - average[slot];
        average[slot] = released;
        if (slot + 1 == window) {
            // Re-sum once per window so rounding in the running sum cannot creep.
            averageSum = 0.0;
            for (double g : average)
                averageSum += g;
        }
        const double gain = averageSum / static_cast<double>(window);

        delayLeft[slot] = inLeft;
        delayRight[slot] = inRight;
        const std::size_t readSlot = (n + 1) % window;
        if (n + 1 >= window) {
            const std::size_t out = n + 1 - window;
            buffer.left[out] = static_cast<float>(delayLeft[readSlot] * gain);
            buffer.right[out] = static_cast<float>(delayRight[readSlot] * gain);
        }
    }
}

}  // namespace velmora::songgen
