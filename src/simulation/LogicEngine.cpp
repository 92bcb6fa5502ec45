#include "simulation/LogicEngine.h"

#include "core/Clock.h"
#include "core/SharedState.h"
#include "simulation/Simulation.h"

#include <chrono>
#include <cstdint>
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

void LogicEngine::run()
{
    lastTime = clock::now();
    while (!quit.load() && progress.load() < 1.0) {
        currentTime = clock::now();
        logicDeltaTime.store(currentTime - lastTime);
        lastTime = currentTime;

        const double songPosition = progress.load();
        if (songPosition < 1.0 && songPosition > gameStartProgress) {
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
