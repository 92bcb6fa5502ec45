// Renders all notes of one track into a buffer, one voice per note, each
// played from its start until it has faded out completely.
#pragma once

#include "songgen/dsp/AudioBuffer.h"
#include "songgen/instruments/InstrumentBank.h"
#include "songgen/score/Score.h"

namespace velmora::songgen {

class TrackRenderer {
public:
    explicit TrackRenderer(const InstrumentBank& bank) : bank_(bank) {}

    // Adds the track into out (which must be as long as the song).
    void render(Track track, const TrackScore& score, StereoBuffer& out) const;

private:
    const InstrumentBank& bank_;
};

}  // namespace velmora::songgen
