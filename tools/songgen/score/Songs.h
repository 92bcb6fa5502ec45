// The two songs the tool can write.
#pragma once

#include "songgen/score/Arrangement.h"

namespace velmora::songgen {

// The demo's song: 180 s, 100 bars at 133 1/3 BPM, staged to the demo.
Song fullSong();

// An excerpt of the hook for tests, 2 s a bar at 120 BPM (by default two
// bars, 4 s), sounding from the first sample to the last.
Song shortSong(int bars = 2);

}  // namespace velmora::songgen
