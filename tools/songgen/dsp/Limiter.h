// Look-ahead peak limiter for the master bus.
// It sees each peak a few milliseconds before it plays it and lowers the gain
// smoothly in time, so the output stays under the ceiling without clipping
// the waveform (which would distort) or snapping the gain (which would click).
// The gain path is: required gain per frame -> minimum over the look-ahead
// window -> slow release -> moving average over the same window. Because the
// average of values that are each below a peak's required gain is itself
// below it, the peak is guaranteed to land under the ceiling.
#pragma once

#include "songgen/dsp/AudioBuffer.h"

#include <cstddef>

namespace velmora::songgen {

struct LimiterSettings {
    double ceilingDb = -1.0;
    double lookahead = 0.005;  // seconds
    double release = 0.12;     // seconds
};

class Limiter {
public:
    explicit Limiter(const LimiterSettings& settings = {}, double sampleRate = cdSampleRate);

    // Limits the whole buffer in place. The look-ahead delay is compensated:
    // output frame n is input frame n, only turned down where needed.
    void process(StereoBuffer& buffer) const;

    float ceiling() const { return ceiling_; }
    std::size_t window() const { return window_; }

private:
    float ceiling_;
    double target_;
    std::size_t window_;
    double releaseAlpha_;
};

}  // namespace velmora::songgen
