// Velmora: a self-playing brick-breaker staged to one song.
//
// The main thread reads the settings, builds the game, starts the simulation
// thread and the render thread, waits for both and returns the render thread's
// result.
#include "app/RenderEngine.h"
#include "core/Settings.h"
#include "core/SharedState.h"
#include "simulation/LogicEngine.h"
#include "simulation/Simulation.h"

#include <future>
#include <memory>
#include <thread>

int main()
{
    using namespace velmora;

    if (loadSettings() != 0) {
        return -1;
    }
    simulation = std::make_unique<Simulation>();

    std::thread simulationThread([] {
        LogicEngine engine;
        engine.run();
    });

    std::promise<int> renderResult;
    std::future<int> result = renderResult.get_future();
    std::thread renderThread([promise = std::move(renderResult)]() mutable {
        RenderEngine engine;
        engine.run(std::move(promise));
    });

    simulationThread.join();
    renderThread.join();
    return result.get();
}
