// Renders a whole song to a stereo mix.
#include "songgen/render/SongRenderer.h"

#include "songgen/dsp/DenormalGuard.h"
#include "songgen/dsp/Ducker.h"
#include "songgen/dsp/Reverb.h"
#include "songgen/dsp/StateVariableFilter.h"
#include "songgen/dsp/StereoDelay.h"
#include "songgen/instruments/InstrumentBank.h"
#include "songgen/render/TrackRenderer.h"
#include "songgen/score/MixTable.h"
#include "songgen/score/ScoreBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace velmora::songgen {

namespace {

// Mixes a score into one stereo buffer. render() first turns the kick's notes into a per-sample
// ducking curve, then renders the tracks one at a time into a reused scratch buffer and adds each
// to the dry mix and to two send buses. The delay runs before the reverb because its echoes also
// feed the reverb send; the low cut and the fades follow. All the buffers have the score's full
// length, so one sample index is valid across them.
constexpr double delayBeats = 0.75;  // dotted eighth: echoes fall between the sixteenths
constexpr float delayFeedback = 0.38f;
constexpr float delayIntoReverb = 0.3f;
constexpr double lowCutHz = 25.0;  // below anything musical: only rumble and DC

// Walks the kick notes alongside the sample clock and records the ducker's output for each sample.
// Notes must be in ascending start order, beginning at 0 or later, because the cursor moves on
// only when a start equals the current sample.
std::vector<float> sideChain(const TrackScore& kicks, std::size_t frames)
{
    std::vector<float> amount(frames, 0.0f);
    Ducker ducker;
    std::size_t next = 0;
    for (std::size_t n = 0; n < frames; ++n) {
        // A loop rather than a single test, so kicks sharing a sample are all consumed; one left
        // behind would hold up every later trigger.
        while (next < kicks.notes.size() && kicks.notes[next].start == static_cast<std::int64_t>(n)) {
            ducker.trigger();
            ++next;
        }
        amount[n] = ducker.next();
    }
    return amount;
}

// Equal-power style curve: starts and ends with zero slope, so neither the
// fade-in from silence nor the final fade to silence has an audible corner.
double smoothStep(double x)
{
    const double s = std::sin(0.5 * std::numbers::pi * std::clamp(x, 0.0, 1.0));
    return s * s;
}

void applyFades(const Song& song, StereoBuffer& mix)
{
    const Tempo tempo = song.tempo();
    const auto frames = static_cast<std::int64_t>(mix.frames());
    const std::int64_t fadeInEnd = tempo.sampleAt(song.fadeInBeats);
    const std::int64_t fadeOutStart = tempo.sampleAt(song.fadeOutStartBeat);
    for (std::int64_t n = 0; n < frames; ++n) {
        double gain = 1.0;
        // A fade-in of zero length never enters this branch, so there is no division by zero.
        if (n < fadeInEnd)
            gain *= smoothStep(static_cast<double>(n) / static_cast<double>(fadeInEnd));
        if (n >= fadeOutStart && fadeOutStart < frames) {
            // Reaches exactly zero on the last frame.
            const double x = static_cast<double>(frames - 1 - n) / static_cast<double>(frames - 1 - fadeOutStart);
            // With 1000 frames and a fade from 600, x runs from 399/399 = 1 at frame 600 to 0 at
            // frame 999. Multiplying lets the two fades combine if they overlap.
            gain *= smoothStep(x);
        }
        const auto i = static_cast<std::size_t>(n);
        mix.left[i] = static_cast<float>(mix.left[i] * gain);
        mix.right[i] = static_cast<float>(mix.right[i] * gain);
    }
}

}  // namespace

StereoBuffer SongRenderer::render(const Song& song) const
{
    DenormalGuard denormals;
    const Score score = ScoreBuilder::build(song);
    const auto frames = static_cast<std::size_t>(score.totalSamples);

    const std::vector<float> duck = sideChain(score.track(Track::Kick), frames);
    // The track renderer keeps a reference to the bank, so the bank must be declared first to
    // outlive it.
    const InstrumentBank bank;
    const TrackRenderer trackRenderer(bank);

    StereoBuffer mix(frames);
    StereoBuffer delaySend(frames);
    StereoBuffer reverbSend(frames);
    StereoBuffer track(frames);

    for (std::size_t t = 0; t < trackCount; ++t) {
        const auto id = static_cast<Track>(t);
        if (score.tracks[t].notes.empty())
            continue;
        // Voices add into this buffer, so the previous track would otherwise be heard again.
        track.clear();
        trackRenderer.render(id, score.tracks[t], track);
        const TrackMix& m = mixFor(id);
        // Panning only lowers the opposite side; the centre leaves both at full gain. A pan of
        // 0.25 gives 0.75 on the left and 1.0 on the right, before the track gain.
        const float left = m.gain * std::min(1.0f, 1.0f - m.pan);
        const float right = m.gain * std::min(1.0f, 1.0f + m.pan);
        for (std::size_t n = 0; n < frames; ++n) {
            // A duck depth of 0.5 with a curve value of 0.8 gives a gain of 0.6; a depth of 0
            // ignores the kick.
            const float duckGain = 1.0f - m.duck * duck[n];
            const float l = track.left[n] * left * duckGain;
            const float r = track.right[n] * right * duckGain;
            mix.left[n] += l;
            mix.right[n] += r;
            // The sends are taken after gain, pan and ducking, so what reaches the effects follows
            // the track's level in the mix.
            delaySend.left[n] += l * m.delaySend;
            delaySend.right[n] += r * m.delaySend;
            reverbSend.left[n] += l * m.reverbSend;
            reverbSend.right[n] += r * m.reverbSend;
        }
    }

    const Tempo tempo = song.tempo();
    // The echo time follows the tempo: 19845 samples per beat gives 0.75 * 19845 = 14883.75,
    // rounded to 14884.
    StereoDelay delay(static_cast<std::size_t>(std::llround(delayBeats * tempo.samplesPerBeat())), delayFeedback);
    for (std::size_t n = 0; n < frames; ++n) {
        const StereoFrame echo = delay.process({delaySend.left[n], delaySend.right[n]});
        mix.left[n] += echo.left;
        mix.right[n] += echo.right;
        reverbSend.left[n] += echo.left * delayIntoReverb;
        reverbSend.right[n] += echo.right * delayIntoReverb;
    }
    Reverb reverb;
    // One filter per channel, since each carries its own history from sample to sample.
    StateVariableFilter lowCutLeft(FilterMode::HighPass);
    StateVariableFilter lowCutRight(FilterMode::HighPass);
    lowCutLeft.setCutoff(lowCutHz, 0.0);
    lowCutRight.setCutoff(lowCutHz, 0.0);
    for (std::size_t n = 0; n < frames; ++n) {
        const StereoFrame wet = reverb.process({reverbSend.left[n], reverbSend.right[n]});
        mix.left[n] = lowCutLeft.process(mix.left[n] + wet.left);
        mix.right[n] = lowCutRight.process(mix.right[n] + wet.right);
    }
    // Fading last takes the echo and reverb tails down with the dry sound, so nothing is added
    // after the closing zero.
    applyFades(song, mix);
    return mix;
}

}  // namespace velmora::songgen
