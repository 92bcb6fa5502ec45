// The two songs the tool can write.
#pragma once

#include "songgen/Arrangement.h"

namespace velmora::songgen {

// The demo's song: 180 s, 100 bars at 133 1/3 BPM, staged to the demo.
Song fullSong();

// A 4 s excerpt of the hook for tests: two bars at 120 BPM, sounding from
// the first sample to the last.
Song shortSong();

} // namespace velmora::songgen
