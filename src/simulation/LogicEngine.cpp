#include "simulation/LogicEngine.h"

#include "core/BrickField.h"
#include "core/Clock.h"
#include "core/SharedState.h"
#include "simulation/Simulation.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace velmora {

long restOfPeriodNanoseconds(double elapsed)
{
    if (!(elapsed < logicPeriod)) {
        return 0;  // a slow step is followed at once by the next iteration
    }
    if (elapsed < 0.0) {
        elapsed = 0.0;
    }
    const auto nanoseconds = static_cast<std::int32_t>((logicPeriod - elapsed) * 1'000'000'000.0);
    return nanoseconds > 0 ? nanoseconds : 0;
}

void stepAlongSong(double& position, double songLength)
{
    position += logicPeriod / songLength;
    progress = std::min(position, 1.0);
    logicDeltaTime = logicPeriod;
    if (position > gameStartProgress && position < 1.0) {
        simulation->step();
    }
}

void replayGameTo(double position, double songLength)
{
    const std::lock_guard step(gameStepMutex);
    brickLayout = initialBrickLayout;
    {
        const std::lock_guard lock(brokenBricksMutex);
        brokenBricks.clear();
    }
    {
        const std::lock_guard lock(brickPositionsMutex);
        brickPositions.clear();
    }
    simulation = std::make_unique<Simulation>();  // stands every brick again
    bricksChanged = true;

    double reached = 0.0;
    while (reached < position) {
        stepAlongSong(reached, songLength);
    }
    progress = position;
    {
        const std::lock_guard lock(particleSpawnsMutex);
        particleSpawns.clear();
    }
    const std::lock_guard lock(wallHitsMutex);
    for (auto& hits : wallHits) {
        hits.clear();
    }
}

void LogicEngine::run()
{
    lastTime = clock::now();
    while (!quit.load() && progress.load() < 1.0) {
        currentTime = clock::now();
        logicDeltaTime.store(currentTime - lastTime);
        lastTime = currentTime;

        const double songPosition = progress.load();
        // The position first, then the hold: a position past the game's start
        // was stored after any hold that covers it.
        if (songPosition < 1.0 && songPosition > gameStartProgress && !gameHeld.load()) {
            const std::lock_guard step(gameStepMutex);
            simulation->step();
        }

        currentTime = clock::now();
        const long rest = restOfPeriodNanoseconds(currentTime - lastTime);
        if (rest > 0) {
            std::this_thread::sleep_for(std::chrono::nanoseconds(rest));
        }
    }
}

}  // namespace velmora
