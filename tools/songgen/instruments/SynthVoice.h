// One note of a subtractive synth patch, rendered in stereo.
// Pitch, vibrato and filter cutoff are updated at a control rate of a few
// hundred microseconds: inaudible as steps, and it keeps the tan() of the
// filter coefficients out of the per-sample loop.
#pragma once

#include "songgen/dsp/Envelope.h"
#include "songgen/dsp/Oscillator.h"
#include "songgen/dsp/StateVariableFilter.h"
#include "songgen/instruments/SynthPatch.h"
#include "songgen/instruments/Voice.h"

#include <cstdint>
#include <vector>

namespace velmora::songgen {

class SynthVoice : public Voice {
public:
    SynthVoice(const SynthPatch& patch, int midiNote, float velocity, std::uint64_t seed,
               double sampleRate = cdSampleRate);

    StereoFrame next() override;
    void release() override;
    bool finished() const override { return amp_.idle(); }
    void setBrightness(float brightness) override { brightness_ = brightness; }

    static double midiToHz(double midiNote);

private:
    void updateControls();

    struct Layer {
        Oscillator osc;
        double hz;
        float gainLeft;
        float gainRight;
    };

    const SynthPatch& patch_;
    float velocity_;
    double sampleRate_;
    double noteHz_;
    std::vector<Layer> layers_;
    StateVariableFilter filterLeft_;
    StateVariableFilter filterRight_;
    Envelope amp_;
    Envelope filterEnv_;
    float brightness_ = 1.0f;
    float filterEnvLevel_ = 0.0f;
    long position_ = 0;
    double driveNorm_ = 1.0;
};

}  // namespace velmora::songgen
