// The render side's half of breaking a brick: once per frame, the centres the
// simulation noted in the exchange's brokenBricks are erased from brickPositions, which feeds
// the instanced brick draws.
#pragma once

#include "core/GameExchange.h"

namespace velmora {

// Returns false at the cost of one atomic load when no brick broke since the
// last call. Otherwise clears bricksChanged, erases every broken centre from
// brickPositions (exact equality, order kept), empties brokenBricks and returns
// true: the instance buffer must be refreshed. Takes brokenBricksMutex, then
// brickPositionsMutex.
bool removeBrokenBricks(GameExchange& exchange);

}  // namespace velmora
