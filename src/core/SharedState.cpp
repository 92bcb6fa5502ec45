/*
 * Gives the shared variables their storage and starting values: scalars zero or false, containers
 * empty. brickLayout starts as a copy of initialBrickLayout, so clearing a cell leaves the initial
 * layout intact.
 */
#include "core/SharedState.h"

#include "core/BrickField.h"

namespace velmora {

std::atomic<bool> quit{false};
std::atomic<double> progress{0.0};
std::atomic<double> frameTime{0.0};
std::atomic<double> renderDeltaTime{0.0};
std::atomic<double> logicDeltaTime{0.0};
std::atomic<bool> bricksChanged{false};
std::atomic<bool> gameHeld{false};
std::mutex gameStepMutex;

LockedPosition ballPosition;
LockedPosition paddlePosition;

std::vector<glm::vec3> brickPositions;
std::mutex brickPositionsMutex;
std::vector<glm::vec3> brokenBricks;
std::mutex brokenBricksMutex;
std::array<std::deque<WallHit>, recordedWallCount> wallHits;
std::mutex wallHitsMutex;
std::vector<ParticleSpawn> particleSpawns;
std::mutex particleSpawnsMutex;

std::array<std::uint8_t, brickCellCount> brickLayout = initialBrickLayout;

}  // namespace velmora
