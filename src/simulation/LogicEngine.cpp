/*
 * Advances the game in two ways: run() paces live steps against the clock, while the replay
 * functions rebuild the game from the song's start in fixed steps. Both depend on gameStepMutex,
 * because a replay replaces the simulation object that run() steps.
 */
#include "simulation/LogicEngine.h"

#include "core/Clock.h"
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
    // Negated so that a NaN also ends here, without a sleep.
    if (!(elapsed < logicPeriod)) {
        return 0;  // a slow step is followed at once by the next iteration
    }
    if (elapsed < 0.0) {
        elapsed = 0.0;
    }
    // At most 1/512 s, or 1,953,125 ns, so the value fits 32 bits; 0.001 s of work leaves about
    // 953,125 ns.
    const auto nanoseconds = static_cast<std::int32_t>((logicPeriod - elapsed) * 1'000'000'000.0);
    return nanoseconds > 0 ? nanoseconds : 0;
}

void stepAlongSong(GameExchange& exchange, double& position, double songLength)
{
    position += logicPeriod / songLength;
    // Stored before the step, which derives its speeds from progress; position itself may run past
    // 1.0.
    exchange.progress = std::min(position, 1.0);
    exchange.logicDeltaTime = logicPeriod;
    if (position > gameStartProgress && position < 1.0) {
        exchange.simulation->step(logicPeriod);
    }
}

GameReplay replayGameTo(GameExchange& exchange, double position, double songLength)
{
    const std::lock_guard step(exchange.gameStepMutex);
    return replayGameHeld(exchange, position, songLength);
}

GameReplay replayGameHeld(GameExchange& exchange, double position, double songLength)
{
    exchange.reset();
    exchange.simulation = std::make_shared<Simulation>(exchange);  // stands every brick again
    exchange.bricksChanged = true;

    GameReplay replay;
    while (replay.reached < position) {
        stepAlongSong(exchange, replay.reached, songLength);
        ++replay.steps;
    }
    // The last step can overshoot, so progress returns to the requested value while replay.reached
    // stays on the step grid.
    exchange.progress = position;
    {
        const std::lock_guard lock(exchange.particleSpawnsMutex);
        exchange.particleSpawns.clear();
    }
    const std::lock_guard lock(exchange.wallHitsMutex);
    for (auto& hits : exchange.wallHits) {
        hits.clear();
    }
    return replay;
}

void LogicEngine::run()
{
    lastTime = exchange_.clock.now();
    while (!exchange_.quit.load() && exchange_.progress.load() < 1.0) {
        currentTime = exchange_.clock.now();
        // Measured from start to start, so the previous iteration's sleep counts towards the
        // length of the step below.
        exchange_.logicDeltaTime.store(currentTime - lastTime);
        lastTime = currentTime;

        const double songPosition = exchange_.progress.load();
        // The position first, then the hold: a position past the game's start
        // was stored after any hold that covers it.
        if (songPosition < 1.0 && songPosition > gameStartProgress && !exchange_.gameHeld.load()) {
            const std::lock_guard step(exchange_.gameStepMutex);
            exchange_.simulation->step();
        }

        currentTime = exchange_.clock.now();
        const long rest = restOfPeriodNanoseconds(currentTime - lastTime);
        if (rest > 0) {
            std::this_thread::sleep_for(std::chrono::nanoseconds(rest));
        }
    }
}

}  // namespace velmora
