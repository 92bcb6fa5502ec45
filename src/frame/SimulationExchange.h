// The render thread's side of the exchange with the simulation, once a frame:
// everything it needs from the game exchange is taken here, each container
// under its own lock for one short operation, and the GL work that follows
// (instance upload, particle systems) runs on the copies with no lock held.
#pragma once

#include "core/GameExchange.h"
#include "core/HitRecords.h"

#include <glm/vec3.hpp>

#include <array>
#include <optional>
#include <vector>

namespace velmora {

struct SimulationTake {
    glm::vec3 ballPosition{0.0f};
    glm::vec3 paddlePosition{0.0f};
    // The standing bricks after this frame's removal; set only when bricks
    // broke since the last take (the instance buffer must follow).
    std::optional<std::vector<glm::vec3>> standingBricks;
    int brickCount = 0;
    // The simulation's particle requests since the last take, in order.
    std::vector<ParticleSpawn> spawns;
    // Each wall's ripples to show, (u, v, age); the expired hits are pruned.
    std::array<std::vector<glm::vec3>, recordedWallCount> wallRipples;
};

// Takes this frame's share of `exchange` at clock reading `now`.
SimulationTake takeFromSimulation(GameExchange& exchange, double now);

}  // namespace velmora
