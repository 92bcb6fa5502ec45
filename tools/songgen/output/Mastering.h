// Final stage before encoding: bring the mix to the target loudness, then
// catch the peaks with the look-ahead limiter. The limiter takes a little
// loudness off the loudest passages, so the gain is corrected once from the
// limited result to land near the target.
#pragma once

#include "songgen/dsp/AudioBuffer.h"
#include "songgen/dsp/Limiter.h"

namespace velmora::songgen {

struct MasteringReport {
    double measuredLufs = 0.0;  // the raw mix
    double gainDb = 0.0;        // applied before the limiter
    double finalLufs = 0.0;     // after the limiter
    double peakDbfs = 0.0;      // highest sample after the limiter
};

class Mastering {
public:
    Mastering(double targetLufs, const LimiterSettings& limiter);

    MasteringReport process(StereoBuffer& mix) const;

private:
    static StereoBuffer scaled(const StereoBuffer& mix, double gainDb);
    static double peakDbfs(const StereoBuffer& mix);

    double targetLufs_;
    Limiter limiter_;
};

}  // namespace velmora::songgen
