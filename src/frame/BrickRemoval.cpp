#include "frame/BrickRemoval.h"

#include "core/SharedState.h"

#include <algorithm>

namespace velmora {

bool removeBrokenBricks()
{
    if (!bricksChanged.load()) {
        return false;
    }
    // Cleared before the locks: a brick broken meanwhile is either removed in
    // this pass or flagged for the next one, never lost.
    bricksChanged.store(false);
    const std::lock_guard brokenLock(brokenBricksMutex);
    const std::lock_guard positionsLock(brickPositionsMutex);
    for (const glm::vec3& broken : brokenBricks) {
        // Bit-identical: the simulation computes a broken centre with the very
        // formula the layout used.
        std::erase(brickPositions, broken);
    }
    brokenBricks.clear();
    return true;
}

}  // namespace velmora
