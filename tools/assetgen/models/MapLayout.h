// Where the landscape meets the game: the arena's floor and footprint, the
// extent of the ground, and the distances the landscape is shaped by.
#pragma once

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>

namespace velmora::assetgen::map {

inline constexpr float arenaHalf = 25.0f;    // the floor spans |x|, |z| <= 25
inline constexpr float floorY = -25.0f;      // its top surface
inline constexpr float groundHalf = 200.0f;  // the sun's shadow map covers 400 x 400
inline constexpr float cellSize = 5.0f;      // ground grid; divides both 25 and 200

// The plaza around the arena stays flat at floor level this far out from the
// arena's edge (the particle fountains stand on it at (+-31, +-31)).
inline constexpr float plazaWidth = 10.0f;

// Distance from the arena's edge measured square (the plaza is a square ring).
inline float squareDistance(glm::vec2 p)
{
    return std::max(std::abs(p.x), std::abs(p.y)) - arenaHalf;
}

// True distance from the arena's square (0 inside): rounds the far field.
inline float roundDistance(glm::vec2 p)
{
    return glm::length(glm::max(glm::abs(p) - glm::vec2(arenaHalf), glm::vec2(0.0f)));
}

}  // namespace velmora::assetgen::map
