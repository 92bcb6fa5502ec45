// The sounds of the song, and the factory for one note's voice.
#include "songgen/instruments/InstrumentBank.h"

#include "songgen/instruments/ClapDrum.h"
#include "songgen/instruments/Cymbal.h"
#include "songgen/instruments/HiHat.h"
#include "songgen/instruments/RiserVoice.h"
#include "songgen/instruments/SnareDrum.h"
#include "songgen/instruments/SynthVoice.h"

#include <cmath>

namespace velmora::songgen {

namespace {

// Both are time constants, not durations: HiHat plays for six of them, so the closed hat lasts
// 0.21 s and the open one 1.2 s.
constexpr double closedHatDecay = 0.035;
constexpr double openHatDecay = 0.2;

KickSettings kickSound()
{
    // The pitch covers 63% of its fall in each 35 ms: after the first it is 47 + 118 * 0.368,
    // about 90 Hz. At 0.4 s the body still has e^-2.35, roughly 0.095 of its level, so the end of
    // this sound relies on the tail fade in KickDrum.
    return {.startHz = 165.0,
            .endHz = 47.0,
            .pitchDecay = 0.035,
            .ampDecay = 0.17,
            .length = 0.4,
            .click = 0.22,
            .drive = 1.8};
}

// A long, low kick under the first beat of a drop: felt more than heard.
KickSettings boomSound()
{
    // The slow 0.15 s pitch fall leaves the tone near 58 Hz after one time constant. At 2.6 s the
    // body is down to e^-3.25, about 0.04, before the tail fade is counted.
    return {.startHz = 95.0,
            .endHz = 36.0,
            .pitchDecay = 0.15,
            .ampDecay = 0.8,
            .length = 2.6,
            .click = 0.05,
            .drive = 1.3};
}

// Saw and pulse for bite, a sine an octave down for weight; a plucky filter
// envelope gives each note its "tok".
SynthPatch bassPatch()
{
    SynthPatch p;
    // The layer levels add up to 1.7, so peaks can go well above 1; the tanh stage switched on by
    // the drive below bounds them before the filter.
    p.layers = {{.wave = Waveform::Saw, .level = 0.55f},
                {.wave = Waveform::Square, .detuneCents = 7.0, .level = 0.25f},
                {.wave = Waveform::Sine, .octave = -1.0, .level = 0.9f}};
    p.cutoffHz = 420.0;
    p.resonance = 0.25;
    p.keyTrack = 0.6;
    // At velocity 1 a full envelope opens the cutoff from 420 to 420 * 2^2.6, about 2550 Hz,
    // before key tracking. The envelope sustains at zero, so a held note settles back to the dark
    // 420 Hz.
    p.filterEnvOctaves = 2.6;
    p.filterEnv = {.attack = 0.002, .decay = 0.16, .sustain = 0.0, .release = 0.08};
    p.amp = {.attack = 0.003, .decay = 0.25, .sustain = 0.75, .release = 0.05};
    p.drive = 1.4;
    p.gain = 0.8f;
    return p;
}

// Three detuned saws spread across the stereo field plus a sub-octave pulse:
// a wide, warm chord bed that the side-chain makes breathe.
SynthPatch padPatch()
{
    SynthPatch p;
    // Random phases keep the layers from starting aligned, which would give each chord note the
    // same hard onset. The outer saws lean to one side without leaving the other: pan -0.7 gives
    // 0.35 on the left and 0.105 on the right.
    p.layers = {{.wave = Waveform::Saw, .detuneCents = -12.0, .level = 0.35f, .pan = -0.7f, .randomPhase = true},
                {.wave = Waveform::Saw, .level = 0.35f, .randomPhase = true},
                {.wave = Waveform::Saw, .detuneCents = 12.0, .level = 0.35f, .pan = 0.7f, .randomPhase = true},
                {.wave = Waveform::Square, .octave = -1.0, .level = 0.2f, .randomPhase = true},
                {.wave = Waveform::Triangle, .octave = 1.0, .detuneCents = 4.0, .level = 0.12f, .randomPhase = true}};
    p.cutoffHz = 1400.0;
    p.resonance = 0.15;
    p.keyTrack = 0.3;
    p.filterEnvOctaves = 0.8;
    // The slow attack opens the filter from 1400 to about 2440 Hz over 0.6 s at velocity 1; the
    // sustain of 0.3 then holds it near 1650 Hz.
    p.filterEnv = {.attack = 0.6, .decay = 1.5, .sustain = 0.3, .release = 1.0};
    p.amp = {.attack = 0.35, .decay = 0.8, .sustain = 0.85, .release = 0.8};
    p.gain = 0.5f;
    return p;
}

// Short resonant pluck for the arpeggios.
SynthPatch arpPatch()
{
    SynthPatch p;
    p.layers = {{.wave = Waveform::Square, .level = 0.6f, .pulseWidth = 0.35},
                {.wave = Waveform::Saw, .detuneCents = -5.0, .level = 0.3f, .pan = -0.2f},
                {.wave = Waveform::Saw, .octave = 1.0, .detuneCents = 4.0, .level = 0.25f, .pan = 0.2f}};
    p.cutoffHz = 900.0;
    p.resonance = 0.45;
    p.keyTrack = 0.5;
    p.filterEnvOctaves = 3.0;
    p.filterEnv = {.attack = 0.001, .decay = 0.14, .sustain = 0.0, .release = 0.1};
    // With no sustain the note dies away by itself even while held; the release matters when the
    // note-off comes before the decay has ended.
    p.amp = {.attack = 0.002, .decay = 0.32, .sustain = 0.0, .release = 0.12};
    p.gain = 0.8f;
    return p;
}

// Two detuned saws and a sub-octave square, with delayed vibrato so held
// notes sing without the short ones wobbling.
SynthPatch leadPatch()
{
    SynthPatch p;
    p.layers = {{.wave = Waveform::Saw, .detuneCents = -9.0, .level = 0.45f, .pan = -0.25f},
                {.wave = Waveform::Saw, .detuneCents = 9.0, .level = 0.45f, .pan = 0.25f},
                {.wave = Waveform::Square, .octave = -1.0, .level = 0.25f}};
    p.cutoffHz = 2200.0;
    p.resonance = 0.22;
    p.keyTrack = 0.4;
    p.filterEnvOctaves = 1.4;
    p.filterEnv = {.attack = 0.004, .decay = 0.25, .sustain = 0.35, .release = 0.2};
    p.amp = {.attack = 0.006, .decay = 0.3, .sustain = 0.78, .release = 0.16};
    p.vibratoHz = 5.3;
    p.vibratoCents = 14.0;
    // SynthVoice fades the vibrato in over 0.3 s after this delay, so the full 14 cents are
    // reached 0.48 s into the note.
    p.vibratoDelay = 0.18;
    p.gain = 0.7f;
    return p;
}

// Sine partials including an inharmonic 3.5x one: a soft glassy bell.
SynthPatch bellPatch()
{
    SynthPatch p;
    // Octaves are exponents of two, so log2(3.5), about 1.807, places the third partial at exactly
    // 3.5 times the note: 1540 Hz above a 440 Hz fundamental.
    p.layers = {{.wave = Waveform::Sine, .level = 0.7f},
                {.wave = Waveform::Sine, .octave = 1.0, .level = 0.25f},
                {.wave = Waveform::Sine, .octave = std::log2(3.5), .level = 0.1f},
                {.wave = Waveform::Triangle, .octave = 2.0, .detuneCents = 3.0, .level = 0.08f}};
    p.cutoffHz = 6000.0;
    p.resonance = 0.0;
    // Without key tracking, and with the filter envelope depth left at its default of zero, the
    // cutoff is 6000 Hz for low and high notes alike; brightness alone still moves it.
    p.keyTrack = 0.0;
    p.amp = {.attack = 0.002, .decay = 1.6, .sustain = 0.0, .release = 0.8};
    p.gain = 0.9f;
    return p;
}

}  // namespace

InstrumentBank::InstrumentBank(double sampleRate)
    : sampleRate_(sampleRate),
      kick_(kickSound()),
      boom_(boomSound()),
      bass_(bassPatch()),
      pad_(padPatch()),
      arp_(arpPatch()),
      lead_(leadPatch()),
      bell_(bellPatch())
{}

// The caller owns the returned voice. Kick and boom copy their settings, while the patch voices
// keep a reference to the member passed here. Equal arguments give an equal voice, since the
// randomness comes from the seed.
std::unique_ptr<Voice> InstrumentBank::makeVoice(Track track, const NoteEvent& note, std::uint64_t seed) const
{
    const float velocity = note.velocity;
    switch (track) {
    case Track::Kick: return std::make_unique<KickDrum>(kick_, velocity, seed, sampleRate_);
    case Track::Boom: return std::make_unique<KickDrum>(boom_, velocity, seed, sampleRate_);
    case Track::Clap: return std::make_unique<ClapDrum>(velocity, seed, sampleRate_);
    case Track::Snare: return std::make_unique<SnareDrum>(velocity, seed, sampleRate_);
    // Drum tracks use the velocity of the note and ignore its pitch and length; the decay constant
    // is what separates the two hats.
    case Track::ClosedHat: return std::make_unique<HiHat>(closedHatDecay, velocity, seed, sampleRate_);
    case Track::OpenHat: return std::make_unique<HiHat>(openHatDecay, velocity, seed, sampleRate_);
    case Track::Crash: return std::make_unique<Cymbal>(velocity, seed, sampleRate_);
    case Track::Bass: return std::make_unique<SynthVoice>(bass_, note.midi, velocity, seed, sampleRate_);
    case Track::Pad: return std::make_unique<SynthVoice>(pad_, note.midi, velocity, seed, sampleRate_);
    case Track::Arp: return std::make_unique<SynthVoice>(arp_, note.midi, velocity, seed, sampleRate_);
    case Track::Lead: return std::make_unique<SynthVoice>(lead_, note.midi, velocity, seed, sampleRate_);
    case Track::Bell: return std::make_unique<SynthVoice>(bell_, note.midi, velocity, seed, sampleRate_);
    case Track::Riser:
        // The note length is used as a count of samples for the sweep, and the voice adds its own
        // short fade after it. The pitch is where the siren starts: note 69 starts at 440 Hz and
        // ends at 1760 Hz.
        return std::make_unique<RiserVoice>(static_cast<long>(note.length), SynthVoice::midiToHz(note.midi), velocity,
                                            seed, sampleRate_);
    }
    // Reached only for a track value without a case above, so a new track needs a case here to get
    // a voice.
    return nullptr;
}

}  // namespace velmora::songgen
