/*
 * Turns a frame's fountain bursts and spawns into particle requests, and one request's values into
 * the starting positions, velocities and colours of its particles. The three lists run in
 * parallel, one entry per particle.
 */
#include "effects/ParticleRecords.h"

#include "core/Timeline.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace velmora {

// Both ends can occur: 0 gives 0 and 32767 gives exactly 1.
float cLibraryUniform()
{
    // Fifteen bits, as the generator's smallest standard range gives them.
    return static_cast<float>(std::rand() & 0x7fff) / 32767.0f;
}

ParticleRecords makeParticleRecords(const glm::vec3& position, std::uint32_t count, int mode,
                                    const glm::vec3& velocityOffset, const std::function<float()>& uniform)
{
    ParticleRecords records;
    if (mode != burstMode && mode != fountainMode) {
        return records;
    }
    // Larger requests would overrun the GPU buffers: clamp to their capacity.
    count = std::min(count, maxParticlesPerSystem);
    records.positions.reserve(count);
    records.velocities.reserve(count);
    records.colours.reserve(count);

    // Seeded afresh on each call, so fountains of equal count share their directions and drifts;
    // only life and colour, drawn from uniform, can differ.
    std::mt19937 engine(5489u);
    std::normal_distribution<float> normal(0.5f, 0.2f);
    const bool fountain = mode == fountainMode;
    for (std::uint32_t i = 0; i < count; ++i) {
        const float life = (fountain ? 9.0f : 1.5f) * uniform();
        glm::vec4 colour{0.0f, 0.0f, 0.0f, 1.0f};
        // The order of the draws is part of the result: a burst particle takes seven from uniform,
        // a fountain particle four, and swapping or adding one shifts all that follow.
        colour.b = uniform();
        colour.g = uniform();
        colour.r = uniform();
        glm::vec3 direction;
        // A burst's component lies in -1 to 1 if uniform gives 0 to 1. A fountain's centres on 0
        // without a bound: a normal draw of 0.7 becomes 0.4.
        const auto draw = [&] { return fountain ? 2.0f * normal(engine) - 1.0f : 2.0f * uniform() - 1.0f; };
        direction.z = draw();
        direction.y = draw();
        direction.x = draw();
        const float length = glm::length(direction);
        // A draw of (1, 1, 1), 1.73 long, becomes about 0.58 on each axis; a zero vector is never
        // divided.
        if (length > 1.0f) {
            direction /= length;  // onto the unit sphere; inside the ball it stays as drawn
        }
        const glm::vec3 velocity = fountain ? 15.0f * direction + velocityOffset : 10.0f * direction;
        const float drift = fountain ? normal(engine) : 1.0f;
        records.positions.emplace_back(position, life);
        records.colours.push_back(colour);
        records.velocities.emplace_back(velocity, drift);
    }
    return records;
}

std::vector<ParticleRequest> particleRequests(int fountainBursts, const std::vector<ParticleSpawn>& spawns)
{
    std::vector<ParticleRequest> requests;
    for (int burst = 0; burst < fountainBursts; ++burst) {
        // Four fountains rise outside the arena's corners.
        for (const Fountain& fountain : fountains) {
            requests.push_back(
                {fountain.position, fountainParticleCount, fountainColour, fountainMode, fountain.velocityOffset});
        }
    }
    // Fountains come first: two bursts and three spawns give eight fountain requests, then three
    // of burstMode.
    for (const ParticleSpawn& spawn : spawns) {
        requests.push_back(
            {spawn.position, static_cast<std::uint32_t>(spawn.count), spawn.colour, burstMode, glm::vec3{0.0f}});
    }
    return requests;
}

}  // namespace velmora
