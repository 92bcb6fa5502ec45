// Stereo algorithmic reverb: damped combs into all-passes.
#include "songgen/dsp/Reverb.h"

#include <algorithm>

namespace velmora::songgen {

namespace {
// Mutually prime delay lengths (samples at 44.1 kHz) so the echoes of the
// combs never line up into a metallic pitch; the right side is offset to
// decorrelate it from the left.
constexpr std::array<std::size_t, 8> combLengths{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
// These run in series, so each one multiplies the echoes of the one before it.
constexpr std::array<std::size_t, 4> allpassLengths{556, 441, 341, 225};
constexpr std::size_t stereoSpread = 23;
constexpr float inputGain = 0.015f;

// Lengths are truncated to whole samples: 1116 at 48 kHz becomes 1214.
std::vector<float> delayLine(std::size_t samplesAt44k, double scale)
{
    return std::vector<float>(static_cast<std::size_t>(static_cast<double>(samplesAt44k) * scale), 0.0f);
}
}  // namespace

float Reverb::Comb::process(float in, float feedback, float damping)
{
    // Reading before overwriting the same slot makes the delay exactly one buffer length.
    const float out = buffer[index];
    // Low-pass inside the loop: with damping 0.3 the new store is 0.7 of the output plus 0.3 of
    // the old store, so highs fade faster on each pass. Steady signals pass at unity, so feedback
    // must stay below 1 for the tail to die away.
    store = out * (1.0f - damping) + store * damping;
    buffer[index] = in + store * feedback;
    index = (index + 1) % buffer.size();
    return out;
}

float Reverb::Allpass::process(float in)
{
    const float delayed = buffer[index];
    // A single 1.0 comes out as -1 at once, then 1, 0.5, 0.25 at multiples of the buffer length.
    const float out = delayed - in;
    buffer[index] = in + delayed * 0.5f;
    index = (index + 1) % buffer.size();
    return out;
}

float Reverb::Channel::process(float in, float feedback, float damping)
{
    float sum = 0.0f;
    for (Comb& comb : combs)
        sum += comb.process(in, feedback, damping);
    for (Allpass& allpass : allpasses)
        sum = allpass.process(sum);
    return sum;
}

// The pre-delay holds at least one sample, because process takes the index modulo its size; 0.02 s
// at 44.1 kHz gives 882.
Reverb::Reverb(const ReverbSettings& settings, double sampleRate)
    : settings_(settings),
      preDelay_(std::max<std::size_t>(1, static_cast<std::size_t>(settings.preDelay * sampleRate)), 0.0f),
      inputHighPass_(220.0, sampleRate)
{
    const double scale = sampleRate / 44100.0;
    for (std::size_t i = 0; i < combLengths.size(); ++i) {
        left_.combs[i].buffer = delayLine(combLengths[i], scale);
        right_.combs[i].buffer = delayLine(combLengths[i] + stereoSpread, scale);
    }
    for (std::size_t i = 0; i < allpassLengths.size(); ++i) {
        left_.allpasses[i].buffer = delayLine(allpassLengths[i], scale);
        right_.allpasses[i].buffer = delayLine(allpassLengths[i] + stereoSpread, scale);
    }
}

StereoFrame Reverb::process(StereoFrame in)
{
    const float mono = inputHighPass_.highPass((in.left + in.right) * inputGain);
    const float delayed = preDelay_[preIndex_];
    preDelay_[preIndex_] = mono;
    preIndex_ = (preIndex_ + 1) % preDelay_.size();

    const float wetLeft = left_.process(delayed, settings_.feedback, settings_.damping);
    const float wetRight = right_.process(delayed, settings_.feedback, settings_.damping);
    // The two weights sum to 1: width 1 gives 1 and 0, keeping the sides apart, while width 0
    // gives 0.5 and 0.5, making both outputs equal.
    const float direct = 0.5f + 0.5f * settings_.width;
    const float cross = 0.5f - 0.5f * settings_.width;
    return {wetLeft * direct + wetRight * cross, wetRight * direct + wetLeft * cross};
}

}  // namespace velmora::songgen
