#include "frame/SimulationExchange.h"

#include "effects/WallHitQueue.h"
#include "frame/BrickRemoval.h"

#include <mutex>
#include <utility>

namespace velmora {

SimulationTake takeFromSimulation(double now)
{
    SimulationTake take;
    take.ballPosition = ballPosition.load();
    take.paddlePosition = paddlePosition.load();

    const bool removed = removeBrokenBricks();
    {
        const std::lock_guard lock(brickPositionsMutex);
        if (removed) {
            take.standingBricks = brickPositions;
        }
        take.brickCount = static_cast<int>(brickPositions.size());
    }
    {
        const std::lock_guard lock(particleSpawnsMutex);
        take.spawns.swap(particleSpawns);
    }
    {
        const std::lock_guard lock(wallHitsMutex);
        for (std::size_t wall = 0; wall < wallHits.size(); ++wall) {
            take.wallRipples[wall] = takeVisibleHits(wallHits[wall], now);
        }
    }
    return take;
}

}  // namespace velmora
