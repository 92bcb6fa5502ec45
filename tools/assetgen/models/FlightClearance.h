// Where the landscape keeps out of the camera's way. The set is built around
// the camera's moves, not the other way round: the scripted flight's keyframes
// are fixed by the song, and many of them skim a few units over ground that
// rises away from the arena. The ground is single-sided, so a camera that
// dips under it sees straight through the hills, and one that grazes candy
// fills the frame with a facet. The generator therefore reads the flight (the
// very spline the camera flies) and shapes the set around it: the ground
// sinks into a gentle valley under the track, and no candy stands in it.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace velmora::assetgen {

class FlightClearance {
public:
    // Samples the scripted flight.
    FlightClearance();

    // The highest the ground may stand at p: a margin under the flight point
    // above it, rising in a round-bottomed valley away from the track.
    float groundCeiling(glm::vec2 p) const;

    // The highest a piece standing on the disc (centre, radius) may reach: a
    // margin under the lowest flight point passing over the disc or within a
    // wider margin of its edge; the largest float where the flight passes
    // nowhere near.
    float headroom(glm::vec2 centre, float radius) const;

private:
    std::vector<glm::vec3> track_;
};

}  // namespace velmora::assetgen
