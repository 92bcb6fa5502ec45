// Description of one subtractive synth sound: oscillator layers through a
// stereo resonant filter with its own envelope, shaped by an amp envelope.
// Patches are plain data so every sound of the song is readable in one table.
#pragma once

#include "songgen/dsp/Envelope.h"
#include "songgen/dsp/Oscillator.h"
#include "songgen/dsp/StateVariableFilter.h"

#include <vector>

namespace velmora::songgen {

struct OscLayer {
    Waveform wave = Waveform::Saw;
    double octave = 0.0;  // relative to the played note
    double detuneCents = 0.0;
    float level = 1.0f;
    float pan = 0.0f;          // -1 left .. +1 right
    double pulseWidth = 0.5;   // for Square
    bool randomPhase = false;  // free-running phase, for unison thickness
};

struct SynthPatch {
    std::vector<OscLayer> layers;
    FilterMode filterMode = FilterMode::LowPass;
    double cutoffHz = 2000.0;
    double resonance = 0.2;
    double keyTrack = 0.5;          // 1 = cutoff follows the pitch fully
    double filterEnvOctaves = 0.0;  // how far the filter envelope opens it
    AdsrSettings amp;
    AdsrSettings filterEnv;
    double vibratoHz = 0.0;
    double vibratoCents = 0.0;
    double vibratoDelay = 0.0;  // seconds before vibrato fades in
    double drive = 0.0;         // 0 = clean, otherwise tanh pre-gain
    float gain = 1.0f;
};

}  // namespace velmora::songgen
