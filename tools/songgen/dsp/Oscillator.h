// Band-limited oscillator: sine, PolyBLEP saw and pulse, triangle.
// PolyBLEP rounds off the hard edges of saw and pulse over one sample either
// side, which removes most of the aliasing that makes naive digital saws
// sound gritty and out of tune in the top octaves.
#pragma once

#include "songgen/dsp/AudioBuffer.h"

namespace velmora::songgen {

enum class Waveform { Sine, Saw, Square, Triangle };

class Oscillator {
public:
    explicit Oscillator(Waveform wave = Waveform::Saw, double sampleRate = cdSampleRate);

    void setFrequency(double hz);
    void setPhase(double phase01);
    void setPulseWidth(double width);

    float next();

private:
    static double polyBlep(double t, double dt);

    Waveform wave_;
    double sampleRate_;
    double phase_ = 0.0;
    double increment_ = 0.0;
    double pulseWidth_ = 0.5;
};

}  // namespace velmora::songgen
