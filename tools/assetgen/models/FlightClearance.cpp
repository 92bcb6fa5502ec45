// The flight's clearance; see FlightClearance.h.
#include "assetgen/models/FlightClearance.h"

#include "camera/AutomaticCamera.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::assetgen {

namespace {

// Dense enough that the longest segment (some 280 units, in a fast shot) is
// sampled every 4.5 units or closer: between two samples the camera is never
// more than half that from the nearer one, well inside the margin.
constexpr int samplesPerFlightSegment = 64;

constexpr float margin = 4.0f;        // the least room between the camera and the set, either way
constexpr float valleySlope = 0.5f;   // the valley's sides: gentle, so it reads as the land's own fold
constexpr float valleyFloor = 16.0f;  // rounds the valley's bottom over about this half-width
// Candy keeps further off the track than the ground: a piece a few units
// from the lens fills the frame with one facet.
constexpr float candyReach = 12.0f;

}  // namespace

FlightClearance::FlightClearance()
{
    for (const FlightPoint& point : flightTrack(samplesPerFlightSegment))
        track_.push_back(point.position);
}

float FlightClearance::groundCeiling(glm::vec2 p) const
{
    float ceiling = std::numeric_limits<float>::max();
    for (const glm::vec3& q : track_) {
        const float floor = q.y - margin;
        if (floor >= ceiling)
            continue;  // the valley only rises away from q
        const glm::vec2 d(p.x - q.x, p.y - q.z);
        // A cone of slope `valleySlope` whose tip is rounded off: a hyperbola.
        const float rise = valleySlope * (std::sqrt(glm::dot(d, d) + valleyFloor * valleyFloor) - valleyFloor);
        ceiling = std::min(ceiling, floor + rise);
    }
    return ceiling;
}

float FlightClearance::headroom(glm::vec2 centre, float radius) const
{
    float room = std::numeric_limits<float>::max();
    const float reach = radius + candyReach;
    for (const glm::vec3& q : track_) {
        if (glm::length(glm::vec2(q.x, q.z) - centre) < reach)
            room = std::min(room, q.y - margin);
    }
    return room;
}

}  // namespace velmora::assetgen
