// Everything the simulation thread and the render thread exchange. The threads
// never call each other; they meet only here, in the one object main makes and
// hands to both (the off-line tools, the benchmarks and the tests make their
// own, as many as they need).
//
// Guards:
//  - atomic scalars: one writing thread each (bricksChanged: set by the
//    simulation, cleared by the render thread), sequentially consistent stores;
//  - ballPosition, paddlePosition: their own spin locks;
//  - each container: its own mutex, held for exactly one operation;
//  - brickLayout and the game itself: gameStepMutex (see below).
// Lock order: the only nesting is brokenBricksMutex, then brickPositionsMutex
// (brick removal). No spin lock is held while a mutex is taken, nor the reverse.
#pragma once

#include "core/BrickField.h"
#include "core/Clock.h"
#include "core/HitRecords.h"
#include "core/LockedPosition.h"

#include <glm/vec3.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace velmora {

class Simulation;

class GameExchange {
public:
    // The game before its start: see reset().
    GameExchange();
    GameExchange(const GameExchange&) = delete;
    GameExchange& operator=(const GameExchange&) = delete;

    // Puts the game's share back to the start of a run: every brick cell
    // occupied, no brick laid out, broken or changed, no hit record, both
    // positions and the song's progress at 0, no game. What belongs to the
    // run rather than the game (quit, gameHeld, the render thread's clock
    // readings) is left alone. A replay of the game holds gameStepMutex
    // around it and makes the game anew.
    void reset();

    // The clock both threads read (its own guard; see core/Clock.h). Left
    // alone by reset().
    Clock clock;

    // Scalars.
    std::atomic<bool> quit{false};
    std::atomic<double> progress{0.0};   // fraction of the song played, [0, 1]
    std::atomic<double> frameTime{0.0};  // clock reading of the current frame
    std::atomic<double> renderDeltaTime{0.0};
    std::atomic<double> logicDeltaTime{0.0};
    std::atomic<bool> bricksChanged{false};
    // While set (by the render thread, for a pause), the simulation thread
    // takes no step.
    std::atomic<bool> gameHeld{false};
    // Held by the simulation thread for each step, and by the render thread
    // while it replaces the game (a start or a seek part-way through the song).
    std::mutex gameStepMutex;

    // Positions published by the simulation.
    LockedPosition ballPosition;
    LockedPosition paddlePosition;

    // Containers, each with its own mutex.
    std::vector<glm::vec3> brickPositions;
    std::mutex brickPositionsMutex;
    std::vector<glm::vec3> brokenBricks;
    std::mutex brokenBricksMutex;
    std::array<std::deque<WallHit>, recordedWallCount> wallHits;
    std::mutex wallHitsMutex;
    std::vector<ParticleSpawn> particleSpawns;
    std::mutex particleSpawnsMutex;

    // One flag per brick cell, index = layer (y) * 100 + column (x) * 10 + row
    // (z). Read and cleared only by the simulation thread once the threads run
    // (cells are cleared with atomic byte stores), and laid out anew by a
    // replay of the game, which holds gameStepMutex.
    std::array<std::uint8_t, brickCellCount> brickLayout{};

    // The game: made by main before any thread starts, stepped by the
    // simulation thread and replaced by a replay, both under gameStepMutex.
    // Shared ownership only in name: this layer cannot see the game's type,
    // and a shared_ptr is the owner that needs no complete type to let go.
    std::shared_ptr<Simulation> simulation;
};

}  // namespace velmora
