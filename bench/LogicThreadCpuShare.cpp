// How much of one core the simulation thread uses while the game runs: the loop
// must sleep away the rest of each 1/512 s period, not spin. Runs the real loop
// for a few seconds of a song in play and prints the thread's CPU time over the
// wall-clock time.
#include "common/CommandLine.h"
#include "core/Clock.h"
#include "core/GameExchange.h"
#include "simulation/LogicEngine.h"
#include "simulation/Simulation.h"

#include <pthread.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

namespace {

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double threadCpuSeconds(pthread_t thread)
{
    clockid_t id{};
    pthread_getcpuclockid(thread, &id);
    timespec ts{};
    clock_gettime(id, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> exitCode =
            velmora::tools::readHelpOnly(argc, argv, "velmora_logic_cpu_share",
                                         "how much of one core the simulation thread uses while the game runs")) {
        return *exitCode;
    }
    using namespace velmora;
    GameExchange exchange;
    exchange.clock.setSource(steadySeconds);
    exchange.simulation = std::make_shared<Simulation>(exchange);
    exchange.progress = 0.5;

    constexpr double seconds = 5.0;
    std::thread logic([&exchange] {
        LogicEngine engine(exchange);
        engine.run();
    });
    const double cpuBefore = threadCpuSeconds(logic.native_handle());
    const double wallBefore = steadySeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double cpu = threadCpuSeconds(logic.native_handle()) - cpuBefore;
    const double wall = steadySeconds() - wallBefore;
    exchange.quit = true;
    logic.join();

    std::printf("simulation thread: %.1f %% of one core over %.1f s (%.3f s CPU), last iteration %.3f ms\n",
                100.0 * cpu / wall, wall, cpu, exchange.logicDeltaTime.load() * 1000.0);
    return 0;
}
