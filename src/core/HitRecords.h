// The two records a hit sends from the simulation thread to the render thread.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>

namespace velmora {

// The walls whose hits are recorded: the four side walls and the ceiling (the
// floor leaves no record).
inline constexpr int recordedWallCount = 5;

// Where the ball struck a wall, in the wall's own [0, 1] x [0, 1] coordinates,
// and when (clock seconds). The force field draws a ripple from it.
struct WallHit {
    float u;
    float v;
    float time;
};

// A request for a burst of particles at the ball.
struct ParticleSpawn {
    glm::vec3 position;
    std::int32_t count;
    glm::vec3 colour;  // may exceed 1: the burst is meant to glow
};

inline constexpr std::int32_t wallHitParticleCount = 32;
inline constexpr glm::vec3 wallHitParticleColour{3.0f, 3.0f, 3.0f};
inline constexpr std::int32_t brickHitParticleCount = 256;
inline constexpr glm::vec3 brickHitParticleColour{10.0f, 10.0f, 10.0f};

}  // namespace velmora
