// The arena: the cube -25 <= x, y, z <= 25, bounded by six planes whose normals
// point inwards. The first five are recorded when hit (they ripple); the floor
// only reflects.
#pragma once

#include "core/Arena.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>

namespace velmora {

struct WallPlane {
    glm::vec3 normal;
    float distance;  // signed distance of p from the wall: dot(normal, p) + distance
};

inline constexpr std::array<WallPlane, 6> wallPlanes{{
    {{0.0f, 0.0f, -1.0f}, arenaHalfSide},  // 0: z = +25
    {{1.0f, 0.0f, 0.0f}, arenaHalfSide},   // 1: x = -25
    {{0.0f, 0.0f, 1.0f}, arenaHalfSide},   // 2: z = -25
    {{-1.0f, 0.0f, 0.0f}, arenaHalfSide},  // 3: x = +25
    {{0.0f, -1.0f, 0.0f}, arenaHalfSide},  // 4: y = +25, the ceiling
    {{0.0f, 1.0f, 0.0f}, arenaHalfSide},   // 5: y = -25, the floor (not recorded)
}};

inline constexpr int floorPlaneIndex = 5;

// Maps the ball centre onto wall `wall`'s square as (u, v) in [0, 1]^2: v = 0 at
// the top edge of each side wall, and at the ceiling's z = +25 edge. Computed in
// double precision, stored as floats. `wall` is 0 to 4.
glm::vec2 wallHitCoordinates(int wall, const glm::vec3& ballCentre);

}  // namespace velmora
