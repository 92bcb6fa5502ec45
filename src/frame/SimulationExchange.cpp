/*
 * Empties the simulation's side of the exchange into one SimulationTake, holding one container's
 * mutex at a time.
 */
#include "frame/SimulationExchange.h"

#include "effects/WallHitQueue.h"
#include "frame/BrickRemoval.h"

#include <mutex>
#include <utility>

namespace velmora {

SimulationTake takeFromSimulation(GameExchange& exchange, double now)
{
    SimulationTake take;
    take.ballPosition = exchange.ballPosition.load();
    take.paddlePosition = exchange.paddlePosition.load();

    // Comes before the copy and the count, so both describe the bricks left standing; they share
    // one lock and so agree.
    const bool removed = removeBrokenBricks(exchange);
    {
        const std::lock_guard lock(exchange.brickPositionsMutex);
        if (removed) {
            take.standingBricks = exchange.brickPositions;
        }
        take.brickCount = static_cast<int>(exchange.brickPositions.size());
    }
    {
        const std::lock_guard lock(exchange.particleSpawnsMutex);
        // Swapping with an empty vector takes the requests and clears the shared list at once, so
        // none is delivered twice.
        take.spawns.swap(exchange.particleSpawns);
    }
    {
        const std::lock_guard lock(exchange.wallHitsMutex);
        for (std::size_t wall = 0; wall < exchange.wallHits.size(); ++wall) {
            take.wallRipples[wall] = takeVisibleHits(exchange.wallHits[wall], now);
        }
    }
    return take;
}

}  // namespace velmora
