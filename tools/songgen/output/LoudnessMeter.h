// Integrated loudness (EBU R 128 / ITU-R BS.1770, in LUFS) via libebur128.
#pragma once

#include "songgen/dsp/AudioBuffer.h"

namespace velmora::songgen {

class LoudnessMeter {
public:
    // Throws std::runtime_error if the library fails or the mix is silent.
    static double integratedLufs(const StereoBuffer& mix, double sampleRate = cdSampleRate);
};

}  // namespace velmora::songgen
