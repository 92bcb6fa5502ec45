// ADSR amplitude/modulation envelope that never jumps.
// Attack rises linearly from wherever the level is (so a retrigger during a
// release does not snap back to zero), decay and release are exponential
// curves aimed slightly past their target so they arrive in finite time.
// Attack and release are held above a few milliseconds whatever the patch
// asks for: a zero-length ramp on a loud oscillator is an audible click.
#pragma once

#include "songgen/dsp/AudioBuffer.h"

namespace velmora::songgen {

struct AdsrSettings {
    double attack = 0.005;  // seconds from silence to full level
    double decay = 0.1;     // seconds to settle (close) to the sustain level
    double sustain = 1.0;   // level 0..1 held while the note is down
    double release = 0.05;  // seconds from full level to silence
};

class Envelope {
public:
    static constexpr double minAttackSeconds = 0.002;
    static constexpr double minDecaySeconds = 0.005;
    static constexpr double minReleaseSeconds = 0.005;

    explicit Envelope(const AdsrSettings& settings, double sampleRate = cdSampleRate);

    void noteOn();
    void noteOff();
    float next();

    bool idle() const { return stage_ == Stage::Idle; }
    float level() const { return static_cast<float>(level_); }

private:
    enum class Stage { Idle, Attack, Decay, Sustain, Release };

    Stage stage_ = Stage::Idle;
    double level_ = 0.0;
    double attackStep_;
    double decayCoef_;
    double sustain_;
    double releaseCoef_;
};

}  // namespace velmora::songgen
