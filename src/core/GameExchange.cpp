/*
 * Puts the state the two threads share back to the start of a run. The constructor takes the same
 * path, so the game starts alike in a new exchange and a reset one.
 */
#include "core/GameExchange.h"

namespace velmora {

GameExchange::GameExchange()
{
    reset();
}

void GameExchange::reset()
{
    simulation.reset();
    progress = 0.0;
    logicDeltaTime = 0.0;
    bricksChanged = false;
    ballPosition.store(glm::vec3{0.0f});
    paddlePosition.store(glm::vec3{0.0f});
    {
        // The block ends the lock before the next is taken.
        const std::lock_guard lock(brickPositionsMutex);
        brickPositions.clear();
    }
    {
        const std::lock_guard lock(brokenBricksMutex);
        brokenBricks.clear();
    }
    {
        const std::lock_guard lock(wallHitsMutex);
        for (auto& hits : wallHits) {
            hits.clear();
        }
    }
    {
        const std::lock_guard lock(particleSpawnsMutex);
        particleSpawns.clear();
    }
    brickLayout = initialBrickLayout;
}

}  // namespace velmora
