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
// frames, so it does not flicker between two sizes. It starts on the rung
// that the frame drawn while getting ready calls for (or, when it is given
// none, at full, jumping after the first frames to the rung their times call
// for). A frame the show knows to be heavy for a moment (a seek's landing, the
// first after a pause or a shader rebuild, the one that launches a drop's
// fountains) is not judged: such a spike must not move the level.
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

    // What a frame's time says of the machine.
    enum class Frame {
        Usual,      // judged
        KnownSpike  // heavy for a reason of its own: not judged
    };

    // The time of the frame drawn while getting ready, at the current rung,
    // once the programs were built: the rung the show starts on, chosen as
    // after the first frames. Only before any update.
    RenderQuality startFrom(double frameSeconds);
    // One frame's time, in seconds; the quality for the next frame.
    RenderQuality update(double frameSeconds, Frame kind = Frame::Usual);
    RenderQuality current() const { return ladder_[rung_]; }

    static const std::vector<RenderQuality>& ladder();

private:
    void moveTo(std::size_t rung);
    // The highest rung from `from` down whose frames, at `fullSeconds` a full
    // frame, fit the budget (the lowest when none does).
    std::size_t highestFitting(double fullSeconds, std::size_t from) const;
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
