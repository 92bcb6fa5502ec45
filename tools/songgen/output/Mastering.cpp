// Loudness normalisation and peak limiting.
#include "songgen/output/Mastering.h"

#include "songgen/output/LoudnessMeter.h"

#include <algorithm>
#include <cmath>

namespace velmora::songgen {

namespace {
// Closer than this to the target is good enough not to re-run the limiter.
constexpr double toleranceLu = 0.2;
}  // namespace

// Brings a mix to a target loudness with one linear gain followed by the limiter, and reports what
// was measured. process() measures the raw mix, scales a copy, limits it and measures again; a
// miss beyond the tolerance leads to one corrected pass. The caller's buffer is replaced only at
// the end, so an exception from the meter leaves it as it was.
Mastering::Mastering(double targetLufs, const LimiterSettings& limiter) : targetLufs_(targetLufs), limiter_(limiter) {}

StereoBuffer Mastering::scaled(const StereoBuffer& mix, double gainDb)
{
    // Decibels to an amplitude factor: -20 dB gives 0.1.
    const auto gain = static_cast<float>(std::pow(10.0, gainDb / 20.0));
    StereoBuffer out(mix.frames());
    for (std::size_t n = 0; n < mix.frames(); ++n) {
        out.left[n] = mix.left[n] * gain;
        out.right[n] = mix.right[n] * gain;
    }
    return out;
}

double Mastering::peakDbfs(const StereoBuffer& mix)
{
    float peak = 0.0f;
    for (std::size_t n = 0; n < mix.frames(); ++n)
        peak = std::max({peak, std::abs(mix.left[n]), std::abs(mix.right[n])});
    // The floor keeps log10 away from zero, so digital silence reads about -180 dBFS.
    return 20.0 * std::log10(std::max(peak, 1e-9f));
}

MasteringReport Mastering::process(StereoBuffer& mix) const
{
    MasteringReport report;
    report.measuredLufs = LoudnessMeter::integratedLufs(mix);
    report.gainDb = targetLufs_ - report.measuredLufs;

    StereoBuffer limited = scaled(mix, report.gainDb);
    limiter_.process(limited);
    report.finalLufs = LoudnessMeter::integratedLufs(limited);
    if (std::abs(report.finalLufs - targetLufs_) > toleranceLu) {
        report.gainDb += targetLufs_ - report.finalLufs;
        // Starts again from the raw mix, so the audio is limited once, not twice. With a target of
        // -14 and a first result of -14.5, the gain rises by 0.5 dB.
        limited = scaled(mix, report.gainDb);
        limiter_.process(limited);
        report.finalLufs = LoudnessMeter::integratedLufs(limited);
    }
    report.peakDbfs = peakDbfs(limited);
    mix = std::move(limited);
    return report;
}

}  // namespace velmora::songgen
