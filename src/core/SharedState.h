// Everything the simulation thread and the render thread exchange. The threads
// never call each other; they meet only here.
//
// Guards:
//  - atomic scalars: one writing thread each (bricksChanged: set by the
//    simulation, cleared by the render thread), sequentially consistent stores;
//  - ballPosition, paddlePosition: their own spin locks;
//  - each container: its own mutex, held for exactly one operation.
// Lock order: the only nesting is brokenBricksMutex, then brickPositionsMutex
// (brick removal). No spin lock is held while a mutex is taken, nor the reverse.
#pragma once

#include "core/HitRecords.h"
#include "core/LockedPosition.h"

#include <glm/vec3.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace velmora {

// Scalars.
extern std::atomic<bool> quit;
extern std::atomic<double> progress;   // fraction of the song played, [0, 1]
extern std::atomic<double> frameTime;  // clock reading of the current frame
extern std::atomic<double> renderDeltaTime;
extern std::atomic<double> logicDeltaTime;
extern std::atomic<bool> bricksChanged;
// While set (by the render thread, for a pause), the simulation thread takes
// no step.
extern std::atomic<bool> gameHeld;
// Held by the simulation thread for each step, and by the render thread while
// it replaces the game (a start or a seek part-way through the song).
extern std::mutex gameStepMutex;

// Positions published by the simulation.
extern LockedPosition ballPosition;
extern LockedPosition paddlePosition;

// Containers, each with its own mutex.
inline constexpr int recordedWallCount = 5;
extern std::vector<glm::vec3> brickPositions;
extern std::mutex brickPositionsMutex;
extern std::vector<glm::vec3> brokenBricks;
extern std::mutex brokenBricksMutex;
extern std::array<std::deque<WallHit>, recordedWallCount> wallHits;
extern std::mutex wallHitsMutex;
extern std::vector<ParticleSpawn> particleSpawns;
extern std::mutex particleSpawnsMutex;

// One flag per brick cell, index = layer (y) * 100 + column (x) * 10 + row (z).
// Read and cleared only by the simulation thread once the threads run (cells
// are cleared with atomic byte stores), and laid out anew by a replay of the
// game, which holds gameStepMutex.
inline constexpr int brickCellCount = 1000;
extern std::array<std::uint8_t, brickCellCount> brickLayout;

}  // namespace velmora
