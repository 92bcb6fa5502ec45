// One note of a subtractive synth patch, rendered in stereo.
#include "songgen/instruments/SynthVoice.h"

#include "common/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::songgen {

namespace {
constexpr long controlInterval = 32;
constexpr double middleCHz = 261.63;
}  // namespace

double SynthVoice::midiToHz(double midiNote)
{
    // Note 69 is A at 440 Hz and each 12 notes double the frequency, so note 60 gives 261.63 Hz.
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

// Keeps a reference to the patch and reads it on each sample, so the patch must outlive the voice.
// Both envelopes are started here; the voice sounds from the first next().
SynthVoice::SynthVoice(const SynthPatch& patch, int midiNote, float velocity, std::uint64_t seed, double sampleRate)
    : patch_(patch),
      velocity_(velocity),
      sampleRate_(sampleRate),
      noteHz_(midiToHz(midiNote)),
      filterLeft_(patch.filterMode, sampleRate),
      filterRight_(patch.filterMode, sampleRate),
      amp_(patch.amp, sampleRate),
      filterEnv_(patch.filterEnv, sampleRate)
{
    // Only layers with a random phase draw from this generator, so adding or reordering such
    // layers changes the phases a seed gives.
    tools::Random random(seed);
    layers_.reserve(patch.layers.size());
    for (const OscLayer& settings : patch.layers) {
        Layer layer{Oscillator(settings.wave, sampleRate), 0.0, 0.0f, 0.0f};
        // A cent is 1/1200 of an octave: -12 cents multiplies the frequency by 0.993.
        layer.hz = noteHz_ * std::pow(2.0, settings.octave + settings.detuneCents / 1200.0);
        layer.osc.setFrequency(layer.hz);
        layer.osc.setPulseWidth(settings.pulseWidth);
        if (settings.randomPhase)
            layer.osc.setPhase(random.unit());
        // Linear balance: centre keeps full level on both sides.
        layer.gainLeft = settings.level * std::min(1.0f, 1.0f - settings.pan);
        layer.gainRight = settings.level * std::min(1.0f, 1.0f + settings.pan);
        layers_.push_back(layer);
    }
    if (patch.drive > 0.0)
        driveNorm_ = 1.0 / std::tanh(patch.drive);
    amp_.noteOn();
    filterEnv_.noteOn();
}

void SynthVoice::release()
{
    // Both envelopes go into release, but finished() watches the amp envelope alone.
    amp_.noteOff();
    filterEnv_.noteOff();
}

void SynthVoice::updateControls()
{
    const double seconds = static_cast<double>(position_) / sampleRate_;
    // Each update starts from the stored layer pitch, so the vibrato cannot drift. Until the delay
    // has passed, the oscillators keep the frequency set in the constructor.
    if (patch_.vibratoCents > 0.0 && seconds > patch_.vibratoDelay) {
        const double fadeIn = std::min(1.0, (seconds - patch_.vibratoDelay) / 0.3);
        const double cents =
            patch_.vibratoCents * fadeIn * std::sin(2.0 * std::numbers::pi * patch_.vibratoHz * seconds);
        const double ratio = std::pow(2.0, cents / 1200.0);
        for (Layer& layer : layers_)
            layer.osc.setFrequency(layer.hz * ratio);
    }
    // The cutoff is neutral at middle C. With a key tracking of 0.5, a note one octave higher
    // raises it by 2^0.5, about 1.41.
    const double keyFollow = std::pow(noteHz_ / middleCHz, patch_.keyTrack);
    // Velocity also sets how far the envelope opens the filter: 60% of the depth at velocity 0,
    // all of it at 1, so soft notes are duller.
    const double envOctaves = patch_.filterEnvOctaves * filterEnvLevel_ * (0.6 + 0.4 * velocity_);
    const double cutoff = patch_.cutoffHz * brightness_ * keyFollow * std::pow(2.0, envOctaves);
    filterLeft_.setCutoff(cutoff, patch_.resonance);
    filterRight_.setCutoff(cutoff, patch_.resonance);
}

StereoFrame SynthVoice::next()
{
    // Advanced on each sample although it is read every 32, so its times stay correct; it must
    // come before the update that uses it.
    filterEnvLevel_ = filterEnv_.next();
    if (position_ % controlInterval == 0)
        updateControls();
    ++position_;

    float left = 0.0f;
    float right = 0.0f;
    for (Layer& layer : layers_) {
        const float s = layer.osc.next();
        left += s * layer.gainLeft;
        right += s * layer.gainRight;
    }
    // The layers are saturated as a sum and before the filter, which can then soften the added
    // harmonics.
    if (patch_.drive > 0.0) {
        left = static_cast<float>(std::tanh(left * patch_.drive) * driveNorm_);
        right = static_cast<float>(std::tanh(right * patch_.drive) * driveNorm_);
    }
    const float gain = amp_.next() * velocity_ * patch_.gain;
    return {filterLeft_.process(left) * gain, filterRight_.process(right) * gain};
}

}  // namespace velmora::songgen
