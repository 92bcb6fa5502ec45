// Tests for the song synthesiser's building blocks where a fault is audible:
// envelopes and voices that click, filters that blow up, a limiter that lets
// a peak through, and an arrangement that misses its staged moments.
#include "common/Random.h"
#include "core/StagedMoments.h"
#include "songgen/dsp/Envelope.h"
#include "songgen/dsp/Limiter.h"
#include "songgen/dsp/StateVariableFilter.h"
#include "songgen/instruments/InstrumentBank.h"
#include "songgen/instruments/SynthVoice.h"
#include "songgen/render/SongRenderer.h"
#include "songgen/score/Arrangement.h"
#include "songgen/score/Pattern.h"
#include "songgen/score/PatternLibrary.h"
#include "songgen/score/ScoreBuilder.h"
#include "songgen/score/Songs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

using namespace velmora::songgen;
using velmora::tools::Random;

namespace {

// Feeds extreme settings and signals into the synthesiser's parts and measures what comes out: the
// largest step between neighbouring samples, the peak, the remaining tail or the gain applied.
// Envelopes, voices and filters are stepped one sample at a time, with note and cutoff changes
// made before the sample they affect, while the limiter works in place on a whole stereo buffer.
// The last tests parse patterns, build the full score and render the short song. Seconds become
// sample counts through this rate; literal counts such as 176400 frames for four seconds rest on
// it being 44100.
constexpr double rate = cdSampleRate;

// Fastest change an envelope may make per sample: full scale in 40 samples
// (about 1 ms). Anything steeper on a loud note is heard as a click.
constexpr double maxEnvelopeStep = 1.0 / 40.0;

// ---------------------------------------------------------------- envelope

struct EnvelopeCase {
    const char* name;
    // Attack, decay, sustain and release in that order. The times are in seconds, so an attack of
    // 0.05 lasts 2205 samples and a note-off at 500 falls inside it.
    AdsrSettings adsr;
    int gateSamples;        // note-off after this many samples
    int retriggerAfterOff;  // note-on again this many samples after note-off, or -1
};

class EnvelopeClicks : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(EnvelopeClicks, NeverJumpsAndReturnsToSilence)
{
    const EnvelopeCase& c = GetParam();
    Envelope env(c.adsr, rate);
    env.noteOn();
    std::vector<float> out;
    // Ten seconds, or 441000 samples: an envelope that does not finish ends the loop here and
    // fails the idle check below instead of hanging the test.
    const int limit = static_cast<int>(10 * rate);
    for (int n = 0; n < limit; ++n) {
        // Gate changes come before next(), so a change at n already shapes sample n. With a gate
        // of 1, sample 0 is the only one made while the note is held.
        if (n == c.gateSamples)
            env.noteOff();
        if (c.retriggerAfterOff >= 0 && n == c.gateSamples + c.retriggerAfterOff)
            env.noteOn();
        // A retriggered note is held for 2000 samples and then let go. For a gate of 3000 and a
        // retrigger after 2000, the events fall at 3000 (off), 5000 (on) and 7000 (off).
        if (c.retriggerAfterOff >= 0 && n == c.gateSamples + c.retriggerAfterOff + 2000)
            env.noteOff();
        out.push_back(env.next());
        // Idle counts only after the second note-off, or an envelope that falls silent before its
        // retrigger would end the run too early. Without a retrigger the -1 just shifts the
        // threshold: a gate of 4000 gives 5999, so the test for idle starts at sample 6000.
        if (n > c.gateSamples + c.retriggerAfterOff + 2000 && env.idle())
            break;
    }
    ASSERT_TRUE(env.idle()) << "envelope never finished";
    // The loop below compares recorded neighbours and starts at 1, so the jump from the silence
    // before the note needs its own check.
    EXPECT_LE(std::abs(out.front()), maxEnvelopeStep) << "first sample jumps up from silence";
    EXPECT_EQ(out.back(), 0.0f);
    double worst = 0.0;
    // The position of the worst step is kept so that a failure names one sample, not a long run of
    // them.
    std::size_t where = 0;
    for (std::size_t n = 1; n < out.size(); ++n) {
        const double step = std::abs(out[n] - out[n - 1]);
        if (step > worst) {
            worst = step;
            where = n;
        }
    }
    EXPECT_LE(worst, maxEnvelopeStep) << "largest step at sample " << where;
}

// The zero times ask for instant edges, which the envelope has to stretch to pass the step limit.
// The retrigger cases restart it from a level that may not be zero, and the last case passes
// values outside the sensible range. The case names become test names, so they hold only letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnvelopeClicks,
    ::testing::Values(EnvelopeCase{"zero_times_full_sustain", {0.0, 0.0, 1.0, 0.0}, 4000, -1},
                      EnvelopeCase{"zero_times_no_sustain", {0.0, 0.0, 0.0, 0.0}, 4000, -1},
                      EnvelopeCase{"off_in_the_middle_of_attack", {0.05, 0.1, 0.7, 0.0}, 500, -1},
                      EnvelopeCase{"off_after_one_sample", {0.0, 0.0, 1.0, 0.0}, 1, -1},
                      EnvelopeCase{"off_during_decay", {0.001, 0.3, 0.2, 0.001}, 300, -1},
                      EnvelopeCase{"retrigger_during_release", {0.0, 0.05, 0.8, 0.5}, 3000, 2000},
                      EnvelopeCase{"retrigger_right_after_off", {0.0, 0.0, 1.0, 0.0}, 3000, 1},
                      EnvelopeCase{"negative_and_oversized_values", {-1.0, -1.0, 2.0, -1.0}, 3000, -1}),
    [](const ::testing::TestParamInfo<EnvelopeCase>& testInfo) { return std::string(testInfo.param.name); });

// A whole synth note with the fastest envelope the patch format allows, on a
// low sine (whose own slope is tiny): any jump at note-on or note-off comes
// from the voice, and must stay as small as the envelope's.
TEST(SynthVoiceClicks, FastestNoteStartsAndStopsSmoothly)
{
    SynthPatch patch;
    patch.layers = {{.wave = Waveform::Sine, .level = 1.0f}};
    // A cutoff far above the 49 Hz note keeps the filter from rounding off a jump that the test is
    // meant to see.
    patch.cutoffHz = 20000.0;
    patch.amp = {0.0, 0.0, 1.0, 0.0};
    SynthVoice voice(patch, 31, 1.0f, 1);  // G1, about 49 Hz
    // The steepest change of a unit sine per sample is 2 pi f / rate, here about 0.007. A sine
    // shaped by an envelope can move by at most the envelope's step plus this slope, so the limit
    // below is about 0.025 + 0.007 = 0.032.
    const double sineSlope = 2.0 * std::numbers::pi * SynthVoice::midiToHz(31) / rate;
    // Starting from zero makes the first sample count as a step up from silence.
    float previous = 0.0f;
    double worst = 0.0;
    // The release comes at sample 10000, which leaves the voice 10000 more samples, about 0.23 s,
    // to finish.
    for (int n = 0; n < 20000 && !voice.finished(); ++n) {
        if (n == 10000)
            voice.release();
        const float s = voice.next().left;
        worst = std::max(worst, static_cast<double>(std::abs(s - previous)));
        previous = s;
    }
    EXPECT_TRUE(voice.finished());
    EXPECT_LE(worst, maxEnvelopeStep + sineSlope);
}

// Every instrument of the song, as the renderer makes it: starts at silence,
// decays to silence in finite time, never produces NaN or absurd levels.
class InstrumentEdges : public ::testing::TestWithParam<Track> {};

TEST_P(InstrumentEdges, StartsAndEndsInSilence)
{
    const InstrumentBank bank;
    const NoteEvent note{0, static_cast<std::int64_t>(0.3 * rate), 57, 1.0f};
    auto voice = bank.makeVoice(GetParam(), note, 42);
    std::vector<float> out;
    // The cap keeps a voice that does not end from looping forever; the assertion after the loop
    // then reports it.
    const auto limit = static_cast<std::size_t>(15 * rate);
    while (!voice->finished() && out.size() < limit) {
        // out.size() is the index of the frame about to be made, so the release takes effect on
        // frame note.length. A voice that finishes before then is not released at all.
        if (static_cast<std::int64_t>(out.size()) == note.length)
            voice->release();
        const StereoFrame f = voice->next();
        // Keeps the louder channel's magnitude, so one list serves for both the edge and the level
        // checks.
        out.push_back(std::max(std::abs(f.left), std::abs(f.right)));
    }
    ASSERT_TRUE(voice->finished()) << "still sounding after 15 s";
    // Rules out a voice that ends at once and would pass as silent, and makes front() and back()
    // valid to read.
    ASSERT_GT(out.size(), 10u);
    // Silence comes before the first sample and after the last one: both
    // edges are jumps the listener hears if they are large.
    EXPECT_LE(out.front(), maxEnvelopeStep);
    EXPECT_LE(out.back(), maxEnvelopeStep);
    for (float v : out) {
        ASSERT_TRUE(std::isfinite(v));
        ASSERT_LT(v, 4.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(AllTracks, InstrumentEdges,
                         ::testing::Values(Track::Kick, Track::Boom, Track::Clap, Track::Snare, Track::ClosedHat,
                                           Track::OpenHat, Track::Crash, Track::Bass, Track::Pad, Track::Arp,
                                           Track::Lead, Track::Bell, Track::Riser),
                         [](const ::testing::TestParamInfo<Track>& testInfo) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so spaces in a track name have to be replaced.
                             std::string name(trackName(testInfo.param));
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// ------------------------------------------------------------------ filter

struct FilterCase {
    const char* name;
    FilterMode mode;
    double cutoffHz;
    double resonance;
};

class FilterStability : public ::testing::TestWithParam<FilterCase> {};

// Full-scale noise, a square wave and impulses at the most extreme settings:
// the output must stay finite and within the resonance's gain, and ring out
// once the input stops instead of sustaining or growing.
TEST_P(FilterStability, StaysBoundedAndRingsOut)
{
    const FilterCase& c = GetParam();
    StateVariableFilter filter(c.mode, rate);
    filter.setCutoff(c.cutoffHz, c.resonance);
    Random noise(5);
    double peak = 0.0;
    // Two seconds, 88200 samples, split in three: noise up to sample 29399, the square wave up to
    // 58799, then impulses every 4410 samples (0.1 s). The filter is not reset between them, so
    // each signal meets the ringing left by the one before.
    const int driven = static_cast<int>(2 * rate);
    for (int n = 0; n < driven; ++n) {
        float x = noise.bipolar();
        // The sign flips every 22 samples, a period of 44, which gives 44100 / 44 = 1002 Hz. That
        // puts the fundamental almost on the cutoff of the 1 kHz cases, where resonance builds up
        // most.
        if (n >= driven / 3)
            x = ((n / 22) % 2 == 0) ? 1.0f : -1.0f;  // ~1 kHz square
        if (n >= 2 * driven / 3)
            x = (n % 4410 == 0) ? 1.0f : 0.0f;  // impulses
        const float y = filter.process(x);
        ASSERT_TRUE(std::isfinite(y)) << "at sample " << n;
        peak = std::max(peak, static_cast<double>(std::abs(y)));
    }
    // The fundamental of a square wave is 4 / pi, about 1.27 times the height of the wave, so a
    // resonance driven at its own frequency can exceed the plain reciprocal of the damping. The
    // factor of two leaves room for that.
    EXPECT_LT(peak, 2.0 / StateVariableFilter::minDamping);
    double tail = 0.0;
    // Silence goes into the same filter, still ringing from the impulses. The first 1.5 s may
    // decay freely; the last half second must stay below 0.001.
    for (int n = 0; n < static_cast<int>(2 * rate); ++n) {
        const float y = filter.process(0.0f);
        if (n > static_cast<int>(1.5 * rate))
            tail = std::max(tail, static_cast<double>(std::abs(y)));
    }
    EXPECT_LT(tail, 1e-3);
}

// Comparisons with NaN are false, so an ordinary range clamp can let it through. Once in the
// feedback state of a filter it would turn the following output into NaN as well.
constexpr double quietNan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// 22050 Hz is half the sample rate, where the tangent used to tune such filters normally runs off
// to infinity. Cutoffs beyond it, at zero, below zero or not finite, and resonances above 1, must
// all give a usable filter.
INSTANTIATE_TEST_SUITE_P(
    Extremes, FilterStability,
    ::testing::Values(FilterCase{"lowpass_max_res_20Hz", FilterMode::LowPass, 20.0, 1.0},
                      FilterCase{"lowpass_max_res_1kHz", FilterMode::LowPass, 1000.0, 1.0},
                      FilterCase{"lowpass_max_res_at_nyquist", FilterMode::LowPass, 22050.0, 1.0},
                      FilterCase{"lowpass_far_above_nyquist", FilterMode::LowPass, 1e9, 1.0},
                      FilterCase{"lowpass_zero_cutoff", FilterMode::LowPass, 0.0, 1.0},
                      FilterCase{"lowpass_negative_cutoff", FilterMode::LowPass, -500.0, 1.0},
                      FilterCase{"lowpass_nan_cutoff", FilterMode::LowPass, quietNan, 1.0},
                      FilterCase{"lowpass_infinite_cutoff", FilterMode::LowPass, inf, 1.0},
                      FilterCase{"lowpass_resonance_beyond_max", FilterMode::LowPass, 1000.0, 50.0},
                      FilterCase{"lowpass_nan_resonance", FilterMode::LowPass, 1000.0, quietNan},
                      FilterCase{"bandpass_max_res_1kHz", FilterMode::BandPass, 1000.0, 1.0},
                      FilterCase{"bandpass_max_res_nyquist", FilterMode::BandPass, 30000.0, 1.0},
                      FilterCase{"highpass_max_res_20Hz", FilterMode::HighPass, 20.0, 1.0},
                      FilterCase{"highpass_max_res_nyquist", FilterMode::HighPass, 22050.0, 1.0}),
    [](const ::testing::TestParamInfo<FilterCase>& testInfo) { return std::string(testInfo.param.name); });

// Sweeps are where zero-delay-feedback filters earn their keep: jumping the
// cutoff between its extremes at full resonance must not pump energy in.
TEST(FilterStability, SurvivesCutoffJumpsAtFullResonance)
{
    for (FilterMode mode : {FilterMode::LowPass, FilterMode::BandPass, FilterMode::HighPass}) {
        StateVariableFilter filter(mode, rate);
        // A fresh generator with the same seed gives each mode the same cutoffs and noise, so the
        // modes are compared on equal terms.
        Random random(9);
        double peak = 0.0;
        for (int n = 0; n < static_cast<int>(3 * rate); ++n) {
            // Every 16 samples, about 0.36 ms, the cutoff jumps to 20 * 1100^u for a random u from
            // 0 to 1. This spreads the jumps evenly in pitch between 20 Hz and 22000 Hz; u = 0.5
            // gives about 663 Hz.
            if (n % 16 == 0)
                filter.setCutoff(20.0 * std::pow(1100.0, static_cast<double>(random.unit())), 1.0);
            const float y = filter.process(random.bipolar());
            ASSERT_TRUE(std::isfinite(y));
            peak = std::max(peak, static_cast<double>(std::abs(y)));
        }
        EXPECT_LT(peak, 2.0 / StateVariableFilter::minDamping) << "mode " << static_cast<int>(mode);
    }
}

// ----------------------------------------------------------------- limiter

struct LimiterCase {
    const char* name;
    double ceilingDb;
    // A function rather than the samples themselves, so the signal is built when its test runs.
    std::vector<float> (*make)();
};

std::vector<float> impulsesAtPlus12dB()
{
    // An amplitude of 4 is 12 dB above full scale. The spacing of 997 is odd, so the positions
    // alternate between even and odd and the impulses change sign: +4 at 100, -4 at 1097.
    std::vector<float> x(44100, 0.0f);
    for (std::size_t n = 100; n < x.size(); n += 997)
        x[n] = (n % 2 == 0) ? 4.0f : -4.0f;
    return x;
}

std::vector<float> sineBurstAtPlus20dB()
{
    // The phase runs from sample 0, so at sample 10000 the sine is 99.77 cycles in and the burst
    // begins near -9.9 straight after silence. The gain must already be down when it arrives.
    std::vector<float> x(44100, 0.0f);
    for (std::size_t n = 10000; n < 30000; ++n)
        x[n] = 10.0f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(n) / rate));
    return x;
}

std::vector<float> noiseWithSpikes()
{
    Random random(3);
    // Blocks of 5000 samples alternate between peaks of 0.5, under the -3 dB ceiling of about
    // 0.71, and peaks of 3, so the gain has to fall and recover repeatedly. The spikes add 6 every
    // 3001 samples, starting with the very first.
    std::vector<float> x(88200);
    for (std::size_t n = 0; n < x.size(); ++n)
        x[n] = random.bipolar() * ((n / 5000) % 2 == 0 ? 0.5f : 3.0f) + (n % 3001 == 0 ? 6.0f : 0.0f);
    return x;
}

std::vector<float> fullScaleSquare()
{
    // The magnitude is 1 throughout, above the -1.5 dB ceiling of about 0.84, so the gain has to
    // stay reduced from start to end. The signal flips every 50 samples, making 441 Hz.
    std::vector<float> x(44100);
    for (std::size_t n = 0; n < x.size(); ++n)
        x[n] = ((n / 50) % 2 == 0) ? 1.0f : -1.0f;
    return x;
}

std::vector<float> peakAtFirstAndLastSample()
{
    // The peak at the front has no earlier samples over which the gain could come down, and the
    // one at the back sits where a look-ahead window runs out of signal. Both ends of the buffer
    // need correct handling.
    std::vector<float> x(2000, 0.1f);
    x.front() = 8.0f;
    x.back() = -8.0f;
    return x;
}

class LimiterCeiling : public ::testing::TestWithParam<LimiterCase> {};

TEST_P(LimiterCeiling, NoSampleExceedsTheCeiling)
{
    const LimiterCase& c = GetParam();
    const Limiter limiter(LimiterSettings{.ceilingDb = c.ceilingDb});
    const std::vector<float> input = c.make();
    StereoBuffer buffer(input.size());
    for (std::size_t n = 0; n < input.size(); ++n) {
        buffer.left[n] = input[n];
        // The right channel has the opposite sign and half the size, so the left one is the louder
        // wherever there is signal.
        buffer.right[n] = -0.5f * input[n];
    }
    limiter.process(buffer);
    for (std::size_t n = 0; n < buffer.frames(); ++n) {
        // There is no tolerance here: a result that rounding lifts just above the ceiling is a
        // failure.
        ASSERT_LE(std::abs(buffer.left[n]), limiter.ceiling()) << "left, frame " << n;
        ASSERT_LE(std::abs(buffer.right[n]), limiter.ceiling()) << "right, frame " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, LimiterCeiling,
                         ::testing::Values(LimiterCase{"impulses", -1.0, impulsesAtPlus12dB},
                                           LimiterCase{"sine_burst", -1.0, sineBurstAtPlus20dB},
                                           LimiterCase{"noise_with_spikes", -3.0, noiseWithSpikes},
                                           LimiterCase{"full_scale_square", -1.5, fullScaleSquare},
                                           LimiterCase{"peaks_at_the_edges", -0.1, peakAtFirstAndLastSample}),
                         [](const ::testing::TestParamInfo<LimiterCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

TEST(Limiter, LeavesQuietAudioUntouchedAndInTime)
{
    Random random(11);
    StereoBuffer buffer(20000);
    for (std::size_t n = 0; n < buffer.frames(); ++n) {
        // Peaks stay within 0.8, below the -1 dB ceiling of about 0.891, so no reduction is called
        // for.
        buffer.left[n] = 0.8f * random.bipolar();
        buffer.right[n] = 0.8f * random.bipolar();
    }
    const StereoBuffer original = buffer;
    Limiter(LimiterSettings{.ceilingDb = -1.0}).process(buffer);
    // Exact comparison catches a gain slightly off 1 as well as a shift in time: a look-ahead
    // delay left uncompensated would move the samples.
    EXPECT_EQ(buffer.left, original.left);
    EXPECT_EQ(buffer.right, original.right);
}

// The limiter must turn the gain down gradually, not clip the waveform: the
// gain it applies (output / input) may change by at most one look-ahead
// window's worth per sample.
TEST(Limiter, ReducesGainSmoothlyInsteadOfClipping)
{
    const Limiter limiter(LimiterSettings{.ceilingDb = -1.0});
    const std::vector<float> input = sineBurstAtPlus20dB();
    StereoBuffer buffer(input.size());
    buffer.left = input;
    buffer.right = input;
    limiter.process(buffer);
    // Even a fall from 1 to 0 spread evenly over the window moves by 1 / window per frame; the
    // 1e-6 allows for rounding in the division. A clipper would fail: as the input climbs from 1.0
    // to 1.6 in one frame, its gain would drop from 0.89 to 0.56.
    const double maxGainStep = 1.0 / static_cast<double>(limiter.window()) + 1e-6;
    double previousGain = -1.0;
    for (std::size_t n = 0; n < input.size(); ++n) {
        // Near zero crossings and in the silence around the burst the quotient is inaccurate or
        // undefined. Setting the previous gain to -1 marks it as missing, so gains on either side
        // of such a gap are not compared.
        if (std::abs(input[n]) < 0.5f) {
            previousGain = -1.0;
            continue;
        }
        const double gain = buffer.left[n] / input[n];
        if (previousGain >= 0.0) {
            ASSERT_LE(std::abs(gain - previousGain), maxGainStep) << "frame " << n;
        }
        previousGain = gain;
    }
}

// ---------------------------------------------------------------- patterns

TEST(PatternParser, ReadsNotesChordsHoldsAndRests)
{
    // The eight steps of 0.25 beats make 2 beats; the bar line takes no time. A4 with one hold
    // lasts two steps, 0.5 beats. The chord starts on step 3, at 0.75, and its two holds carry it
    // over the bar line to a length of 0.75.
    const Pattern pattern{"t", PatternKind::Melodic, 0.25, "A4 - . C5+E5 | - - Bb3 C#4"};
    const ParsedPattern parsed = PatternParser::parse(pattern);
    // Stops the test on a wrong count, since the loop below uses the parsed index to read the five
    // expected entries.
    ASSERT_EQ(parsed.notes.size(), 5u);
    struct Expected {
        double beat, length;
        int midi;
    };
    const Expected expected[] = {{0.0, 0.5, 69}, {0.75, 0.75, 72}, {0.75, 0.75, 76}, {1.5, 0.25, 58}, {1.75, 0.25, 61}};
    for (std::size_t i = 0; i < parsed.notes.size(); ++i) {
        EXPECT_DOUBLE_EQ(parsed.notes[i].beat, expected[i].beat) << "note " << i;
        EXPECT_DOUBLE_EQ(parsed.notes[i].length, expected[i].length) << "note " << i;
        EXPECT_EQ(parsed.notes[i].midi, expected[i].midi) << "note " << i;
    }
    EXPECT_DOUBLE_EQ(parsed.lengthBeats, 2.0);
}

TEST(PatternParser, RejectsMistakesWithTheirPatternName)
{
    // In turn: an unknown note, a hold with nothing before it, a hold after a rest, an unknown
    // drum symbol, no steps at all, a bar of 7 steps after one of 8, and a bar of 5 steps after
    // two of 4.
    const Pattern bad[] = {{"bad-note", PatternKind::Melodic, 0.25, "A4 H2"},
                           {"orphan-hold", PatternKind::Melodic, 0.25, "- A4"},
                           {"hold-after-rest", PatternKind::Melodic, 0.25, "A4 . -"},
                           {"bad-drum", PatternKind::Drum, 0.25, "x.y."},
                           {"empty", PatternKind::Drum, 0.25, " | "},
                           {"short-second-bar", PatternKind::Drum, 0.25, "x...x...|x...x..|"},
                           {"long-third-bar", PatternKind::Melodic, 1.0, "|A4 - - -|C5 - - -|E5 - - - -|"}};
    for (const Pattern& pattern : bad) {
        try {
            PatternParser::parse(pattern);
            // Records the failure and carries on, so one accepted mistake does not hide the
            // others.
            ADD_FAILURE() << pattern.name << " was accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(pattern.name), std::string::npos) << error.what();
        }
    }
}

// ------------------------------------------------------------- arrangement

TEST(Arrangement, FullSongIsExactlyThreeMinutesAndHitsItsStagedMoments)
{
    const Song song = fullSong();
    // Goes through the whole library, so a faulty pattern is found even if the song does not use
    // it.
    for (const Pattern& pattern : patternLibrary())
        EXPECT_NO_THROW(PatternParser::parse(pattern)) << pattern.name;
    const Score score = ScoreBuilder::build(song);  // also resolves every pattern name
    // 180 s at 44100 samples per second.
    EXPECT_EQ(score.totalSamples, 7938000);
    const double beats = song.lengthBeats;
    EXPECT_EQ(std::fmod(beats, song.beatsPerBar), 0.0) << "not a whole number of bars";

    using namespace velmora::moments;
    const double staged[] = {bricksAppear, ballAppears, firstDrop,    firstAccent, breakdown,
                             riser,        bigDrop,     secondAccent, fadeOut};
    for (double fraction : staged) {
        // Exact equality of doubles works as long as a section stores the shared constant itself;
        // a fraction recomputed from beats could differ in its last bits and not be found.
        const auto hit = std::find_if(song.sections.begin(), song.sections.end(),
                                      [&](const Section& s) { return s.stagedAt == fraction; });
        ASSERT_NE(hit, song.sections.end()) << "nothing staged at " << fraction;
        // A moment seldom falls on a beat, so the section starts on the closest one, at most half
        // a beat away. A moment at beat 48.6 allows a start at 49 but not at 48.
        EXPECT_LE(std::abs(hit->startBeat - fraction * beats), 0.5) << hit->name << " is not on the nearest beat";
        EXPECT_EQ(hit->startBeat, std::floor(hit->startBeat)) << hit->name << " is not on a beat line";
    }
    // The fades follow the exact fractions and are not rounded to a beat as section starts are.
    EXPECT_DOUBLE_EQ(song.fadeInBeats, fadeInEnds * beats);
    EXPECT_DOUBLE_EQ(song.fadeOutStartBeat, fadeOut * beats);
}

TEST(Arrangement, ShortSongIsFourSecondsAndAudibleFromTheFirstMillisecond)
{
    const StereoBuffer mix = SongRenderer().render(shortSong());
    ASSERT_EQ(mix.frames(), 176400u);
    // Root mean square over both channels for frames from up to but not including to, hence the
    // division by twice the frame count.
    auto rms = [&](std::size_t from, std::size_t to) {
        double sum = 0.0;
        for (std::size_t n = from; n < to; ++n)
            sum += mix.left[n] * mix.left[n] + mix.right[n] * mix.right[n];
        return std::sqrt(sum / static_cast<double>(2 * (to - from)));
    };
    // One millisecond is 44.1 frames, rounded down. The start is measured over the first 440
    // frames, and the end from 8800 to 1320 frames before the last, which leaves the closing 30 ms
    // unjudged.
    const std::size_t ms = 44;
    EXPECT_GT(rms(0, 10 * ms), 0.01) << "silent start";
    EXPECT_GT(rms(mix.frames() - 200 * ms, mix.frames() - 30 * ms), 0.01) << "silent end";
    for (std::size_t n = 0; n < mix.frames(); ++n)
        ASSERT_TRUE(std::isfinite(mix.left[n]) && std::isfinite(mix.right[n])) << "frame " << n;
}

}  // namespace
