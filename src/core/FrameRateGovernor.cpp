#include "core/FrameRateGovernor.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

// Frames: measured before the first choice (the very first, which builds
// shaders and uploads, is not one of them); judged for a step down; with room
// to spare before a step up; a rung left for being slow stays barred.
constexpr std::size_t firstFrames = 4;
constexpr std::size_t downWindow = 8;
constexpr std::size_t upWindow = 45;
constexpr long barredFrames = 300;
// Over the budget by this much steps down; the rung above must be expected
// to take no more than this share of it to step up.
constexpr double tooSlow = 1.2;
constexpr double roomAbove = 0.85;
constexpr float scaleSteps[] = {1.0f, 0.85f, 0.7f};

}  // namespace

double relativeCost(const RenderQuality& quality)
{
    const int levelsBelowFull = static_cast<int>(QualityLevel::Full) - static_cast<int>(quality.level);
    return std::pow(0.5, levelsBelowFull) * static_cast<double>(quality.scale) * static_cast<double>(quality.scale);
}

const std::vector<RenderQuality>& FrameRateGovernor::ladder()
{
    static const std::vector<RenderQuality> rungs = [] {
        std::vector<RenderQuality> built;
        for (auto row = qualityTable.rbegin(); row != qualityTable.rend(); ++row) {
            for (const float scale : scaleSteps) {
                built.push_back({row->level, scale});
            }
        }
        return built;
    }();
    return rungs;
}

FrameRateGovernor::FrameRateGovernor(int targetFps)
    : ladder_(ladder()),
      budget_(1.0 / std::max(1, targetFps)),
      tooSlowUntil_(ladder_.size(), 0)
{}

double FrameRateGovernor::quantile(std::size_t count, double share) const
{
    std::vector<double> last(recent_.end() - static_cast<std::ptrdiff_t>(count), recent_.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(count - 1) + 0.5);
    std::nth_element(last.begin(), last.begin() + static_cast<std::ptrdiff_t>(at), last.end());
    return last[at];
}

void FrameRateGovernor::moveTo(std::size_t rung)
{
    if (rung > rung_) {
        // Left for being slow: not again for a while.
        tooSlowUntil_[rung_] = frame_ + barredFrames;
    }
    rung_ = rung;
    recent_.clear();
}

std::size_t FrameRateGovernor::highestFitting(double fullSeconds, std::size_t from) const
{
    std::size_t rung = from;
    while (rung + 1 < ladder_.size() && fullSeconds * relativeCost(ladder_[rung]) > budget_) {
        ++rung;
    }
    return rung;
}

RenderQuality FrameRateGovernor::startFrom(double frameSeconds)
{
    if (frame_ != 0 || !std::isfinite(frameSeconds) || frameSeconds <= 0.0) {
        return current();
    }
    // The frame drawn while getting ready stands for the first frame, which
    // builds what later frames reuse: the next one is judged.
    frame_ = 1;
    started_ = true;
    moveTo(highestFitting(frameSeconds / relativeCost(ladder_[rung_]), rung_));
    return current();
}

RenderQuality FrameRateGovernor::update(double frameSeconds, Frame kind)
{
    ++frame_;
    if (frame_ == 1 || !std::isfinite(frameSeconds) || frameSeconds < 0.0) {
        return current();  // the first frame builds what later frames reuse
    }
    if (kind == Frame::KnownSpike) {
        return current();
    }
    recent_.push_back(frameSeconds);
    const double costHere = relativeCost(ladder_[rung_]);

    if (!started_) {
        if (recent_.size() < firstFrames) {
            return current();
        }
        started_ = true;
        // The highest rung the first frames' times say will fit.
        const std::size_t rung = highestFitting(quantile(firstFrames, 0.5) / costHere, rung_);
        if (rung != rung_) {
            moveTo(rung);
        } else {
            recent_.clear();
        }
        return current();
    }

    if (recent_.size() >= downWindow && quantile(downWindow, 0.5) > budget_ * tooSlow && rung_ + 1 < ladder_.size()) {
        // As many rungs as the times call for, at least one.
        moveTo(highestFitting(quantile(downWindow, 0.5) / costHere, rung_ + 1));
        return current();
    }
    if (recent_.size() >= upWindow && rung_ > 0 && frame_ >= tooSlowUntil_[rung_ - 1]) {
        // Judged by its slow frames, not its typical ones: the rung above
        // must have room for nearly all of them.
        const double above = quantile(upWindow, 0.9) / costHere * relativeCost(ladder_[rung_ - 1]);
        if (above <= budget_ * roomAbove) {
            moveTo(rung_ - 1);
        }
    }
    if (recent_.size() > upWindow) {
        recent_.erase(recent_.begin());
    }
    return current();
}

}  // namespace velmora
