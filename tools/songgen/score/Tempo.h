// Converts musical time (beats) to sample positions for one tempo.
#pragma once

#include "songgen/dsp/AudioBuffer.h"

#include <cmath>
#include <cstdint>

namespace velmora::songgen {

struct Tempo {
    double secondsPerBeat = 0.5;
    double sampleRate = cdSampleRate;

    double bpm() const { return 60.0 / secondsPerBeat; }
    double samplesPerBeat() const { return secondsPerBeat * sampleRate; }
    double secondsAt(double beat) const { return beat * secondsPerBeat; }

    // Rounded once from the absolute beat, never accumulated, so sixteenths
    // that fall between samples cannot drift over a three-minute song.
    std::int64_t sampleAt(double beat) const { return std::llround(beat * samplesPerBeat()); }
};

}  // namespace velmora::songgen
