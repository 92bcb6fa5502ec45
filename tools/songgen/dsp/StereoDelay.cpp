// Tempo-synced ping-pong delay.
#include "songgen/dsp/StereoDelay.h"

#include <algorithm>

namespace velmora::songgen {

StereoDelay::StereoDelay(std::size_t delaySamples, float feedback, double sampleRate)
    : left_(std::max<std::size_t>(1, delaySamples), 0.0f),
      right_(std::max<std::size_t>(1, delaySamples), 0.0f),
      feedback_(std::clamp(feedback, 0.0f, 0.9f)),
      damping_(3800.0, sampleRate),
      thinning_(280.0, sampleRate)
{}

StereoFrame StereoDelay::process(StereoFrame in)
{
    const float outLeft = left_[index_];
    const float outRight = right_[index_];
    const float mono = 0.5f * (in.left + in.right);
    // Input enters on the left only; the right line is fed from the left, and
    // the right feeds back into the left: the echo alternates sides.
    const float recirculated = thinning_.highPass(damping_.lowPass(outRight)) * feedback_;
    left_[index_] = mono + recirculated;
    right_[index_] = outLeft;
    index_ = (index_ + 1) % left_.size();
    return {outLeft, outRight};
}

}  // namespace velmora::songgen
