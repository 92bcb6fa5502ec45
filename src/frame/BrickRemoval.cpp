#include "frame/BrickRemoval.h"

#include <algorithm>

namespace velmora {

bool removeBrokenBricks(GameExchange& exchange)
{
    if (!exchange.bricksChanged.load()) {
        return false;
    }
    // Cleared before the locks: a brick broken meanwhile is either removed in
    // this pass or flagged for the next one, never lost.
    exchange.bricksChanged.store(false);
    const std::lock_guard brokenLock(exchange.brokenBricksMutex);
    const std::lock_guard positionsLock(exchange.brickPositionsMutex);
    for (const glm::vec3& broken : exchange.brokenBricks) {
        // Bit-identical: the simulation computes a broken centre with the very
        // formula the layout used.
        std::erase(exchange.brickPositions, broken);
    }
    exchange.brokenBricks.clear();
    return true;
}

}  // namespace velmora
