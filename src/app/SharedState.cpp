/*
 * Gives the state shared by the simulation and render threads its single definition and starting
 * values. The full class headers are needed because destroying a unique_ptr takes a complete type,
 * and SharedState.h only forward-declares them.
 */
#include "app/SharedState.h"

#include "camera/Camera.h"
#include "lighting/Lights.h"
#include "simulation/BrickField.h"
#include "simulation/Simulation.h"

namespace velmora {

std::atomic<bool> quit{false};
std::atomic<double> progress{0.0};
float previousProgress = 0.0f;
std::atomic<double> frameTime{0.0};
std::atomic<double> renderDeltaTime{0.0};
std::atomic<double> logicDeltaTime{0.0};
float ballSpeed = 2.0f;
float paddleSpeed = 2.0f;
bool spotLightsOn = false;
std::atomic<bool> bricksChanged{false};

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

// A copy, so clearing cells leaves initialBrickLayout unchanged.
std::array<std::uint8_t, brickCellCount> brickLayout = initialBrickLayout;

// Defined after the containers and mutexes, so at exit it is destroyed before them.
std::unique_ptr<Simulation> simulation;

std::unique_ptr<Camera> camera;
std::unique_ptr<DirectionalLight> directionalLight;
std::array<std::unique_ptr<SpotLight>, spotLightCount> spotLights;
// A raw pointer: nothing here destroys the window at exit.
GLFWwindow* window = nullptr;

}  // namespace velmora
