// The starting state of a particle system's particles, made on the host before
// the one upload: every particle at the spawn position, with its own life,
// colour and velocity.
#pragma once

#include "core/HitRecords.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace velmora {

inline constexpr std::uint32_t maxParticlesPerSystem = 32768;

enum ParticleMode : int { burstMode = 0, fountainMode = 1 };

struct ParticleRecords {
    std::vector<glm::vec4> positions;   // xyz: position; w: life in seconds
    std::vector<glm::vec4> velocities;  // xyz: velocity; w: the particle's own drift factor
    std::vector<glm::vec4> colours;     // rgb, alpha 1
};

// A uniform number in [0, 1]: the C library's unseeded generator, so every
// run draws the same sequence.
float cLibraryUniform();

// `count` particles of `mode` (0 burst, 1 fountain; other modes make none),
// at most maxParticlesPerSystem. Draw order per particle: life; colour blue,
// green, red; direction z, y, x; for a fountain a fourth normal sample. Normal
// samples (mean 0.5, deviation 0.2) come from a fresh MT19937 seeded 5489,
// so every fountain draws the same ones.
ParticleRecords makeParticleRecords(const glm::vec3& position, std::uint32_t count, int mode,
                                    const glm::vec3& velocityOffset,
                                    const std::function<float()>& uniform = cLibraryUniform);

// What one particle system is made from: where, how many, its colour, its
// kind and, for a fountain, the lift it adds.
struct ParticleRequest {
    glm::vec3 position;
    std::uint32_t count;
    glm::vec3 colour;
    int mode;
    glm::vec3 velocityOffset;
};

// One update's new particle systems, in their order: `fountainBursts` times
// the four fountains, then one burst per simulation request.
std::vector<ParticleRequest> particleRequests(int fountainBursts, const std::vector<ParticleSpawn>& spawns);

}  // namespace velmora
