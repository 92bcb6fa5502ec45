// A song resolved to sample positions: per track, every note to play and the
// filter automation. This is what the renderer consumes.
#pragma once

#include "songgen/dsp/Automation.h"
#include "songgen/score/Arrangement.h"

#include <array>
#include <cstdint>
#include <vector>

namespace velmora::songgen {

struct NoteEvent {
    std::int64_t start;   // sample
    std::int64_t length;  // samples until note-off
    int midi;
    float velocity;
};

struct TrackScore {
    std::vector<NoteEvent> notes;  // sorted by start
    Automation brightness;
};

struct Score {
    std::array<TrackScore, trackCount> tracks;
    std::int64_t totalSamples = 0;

    TrackScore& track(Track t) { return tracks[static_cast<std::size_t>(t)]; }
    const TrackScore& track(Track t) const { return tracks[static_cast<std::size_t>(t)]; }
};

}  // namespace velmora::songgen
