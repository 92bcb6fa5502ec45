// Encodes a stereo mix to a constant-bit-rate MP3 with libmp3lame.
// The LAME/Xing info frame is written at the start of the file: it records
// the encoder delay and padding, which lets decoders (mpg123 with its scan)
// report and play exactly the samples that went in, no more, no less.
#pragma once

#include "songgen/dsp/AudioBuffer.h"

#include <string>

namespace velmora::songgen {

struct Mp3Settings {
    int bitrateKbps = 192;
    int quality = 5;  // LAME's 0 (best, slowest) .. 9
};

class Mp3Writer {
public:
    // Writes to a temporary file next to path and renames it into place, so a
    // failed run never leaves a truncated file that looks up to date.
    // Throws std::runtime_error on any failure.
    static void write(const std::string& path, const StereoBuffer& mix, const Mp3Settings& settings,
                      double sampleRate = cdSampleRate);
};

}  // namespace velmora::songgen
