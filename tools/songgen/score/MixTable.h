// Per-track mixer settings: level, stereo position, effect sends and how
// much the kick's side-chain ducks the track.
#pragma once

#include "songgen/score/Arrangement.h"

namespace velmora::songgen {

struct TrackMix {
    float gain = 1.0f;
    float pan = 0.0f;  // -1 left .. +1 right
    float delaySend = 0.0f;
    float reverbSend = 0.0f;
    float duck = 0.0f;  // 0 = untouched by the kick, 1 = fully ducked
};

const TrackMix& mixFor(Track track);

}  // namespace velmora::songgen
