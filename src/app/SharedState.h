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

#include "app/LockedPosition.h"
#include "simulation/HitRecords.h"

#include <glm/vec3.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

struct GLFWwindow;

namespace velmora {

class Camera;
class Simulation;
struct DirectionalLight;
struct SpotLight;

// Scalars.
extern std::atomic<bool> quit;
extern std::atomic<double> progress;       // fraction of the song played, [0, 1]
extern float previousProgress;             // render thread only
extern std::atomic<double> frameTime;      // clock reading of the current frame
extern std::atomic<double> renderDeltaTime;
extern std::atomic<double> logicDeltaTime;
extern float ballSpeed;                    // simulation thread only
extern float paddleSpeed;                  // simulation thread only
extern bool spotLightsOn;                  // render thread only
extern std::atomic<bool> bricksChanged;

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
// Read and cleared only by the simulation thread once the threads run; cells are
// cleared with atomic byte stores.
inline constexpr int brickCellCount = 1000;
extern std::array<std::uint8_t, brickCellCount> brickLayout;

// The game, created by main before any thread starts.
extern std::unique_ptr<Simulation> simulation;

// Render-thread singletons, created once by the render initialisation.
inline constexpr int spotLightCount = 4;
extern std::unique_ptr<Camera> camera;
extern std::unique_ptr<DirectionalLight> directionalLight;
extern std::array<std::unique_ptr<SpotLight>, spotLightCount> spotLights;
extern GLFWwindow* window;

}  // namespace velmora
