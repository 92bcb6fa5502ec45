// Renders a whole song to a stereo mix: every track through its instruments,
// the kick's side-chain, the delay and reverb sends, and the master bus
// (low-cut and the song's fades). Loudness and peak limiting come after.
#pragma once

#include "songgen/dsp/AudioBuffer.h"
#include "songgen/score/Arrangement.h"

namespace velmora::songgen {

class SongRenderer {
public:
    StereoBuffer render(const Song& song) const;
};

}  // namespace velmora::songgen
