// The frame-rate governor of `quality = auto`: from the frame times it is
// given, it picks the quality of the next frame, one rung of a ladder at a
// time. The ladder runs from the full frame down: each level of the quality
// table at three render scales (its own, and 85 % and 70 % of it), so the
// scale moves first and the level when the scale alone cannot hold the rate.
//
// It judges the median of the last frames, so one slow frame moves nothing;
// it steps down when that median is over the frame's budget by a fifth, and
// back up only after a long run of frames whose slow ones (the 90th
// percentile) leave room for the rung above (by its expected cost), and
// never to a rung it left for being too slow in the last few hundred
// frames, so it does not flicker between two sizes. It starts at
// full and, after the first frames, jumps to the rung their times call for.
#pragma once

#include "core/Quality.h"

#include <cstddef>
#include <vector>

namespace velmora {

// A rung of the ladder: a level and a scale of that level's render scale.
struct RenderQuality {
    QualityLevel level = QualityLevel::Full;
    float scale = 1.0f;
    bool operator==(const RenderQuality&) const = default;

    // The scene's size as a fraction of the window's.
    float sceneScale() const { return qualityRow(level).renderScale * scale; }
};

// What a rung costs against the full frame, by design: each level about
// half the one above, and within a level the share of pixels drawn.
double relativeCost(const RenderQuality& quality);

class FrameRateGovernor {
public:
    explicit FrameRateGovernor(int targetFps);

    // One frame's time, in seconds; the quality for the next frame.
    RenderQuality update(double frameSeconds);
    RenderQuality current() const { return ladder_[rung_]; }

    static const std::vector<RenderQuality>& ladder();

private:
    void moveTo(std::size_t rung);
    // The share-quantile of the last `count` frame times (0.5: the median).
    double quantile(std::size_t count, double share) const;

    const std::vector<RenderQuality>& ladder_;
    double budget_;
    std::size_t rung_ = 0;
    std::vector<double> recent_;  // since the last change, newest last
    long frame_ = 0;
    bool started_ = false;
    std::vector<long> tooSlowUntil_;  // a rung left for being slow is barred until then
};

}  // namespace velmora
