// Velmora: a self-playing brick-breaker staged to one song.
//
// The main thread finds the stage, reads the settings, builds the game, starts
// the simulation thread and the render thread, waits for both and returns the
// render thread's result (or -1 when the game ran out of memory).
#include "app/RenderEngine.h"
#include "core/Settings.h"
#include "core/SharedState.h"
#include "core/StageFolder.h"
#include "simulation/LogicEngine.h"
#include "simulation/Simulation.h"

#include <atomic>
#include <iostream>
#include <memory>
#include <new>
#include <thread>

int main()
{
    using namespace velmora;

    enterStageFolder();
    try {
        if (loadSettings() != 0) {
            return -1;
        }
        simulation = std::make_unique<Simulation>();
    } catch (const std::bad_alloc&) {
        std::cout << outOfMemoryLine << std::endl;
        return -1;
    }

    std::atomic<bool> simulationFailed = false;
    std::thread simulationThread([&simulationFailed] {
        try {
            LogicEngine engine;
            engine.run();
        } catch (const std::bad_alloc&) {
            std::cout << outOfMemoryLine << std::endl;
            simulationFailed.store(true);
            quit.store(true);
        }
    });

    int renderStatus = 0;
    std::thread renderThread([&renderStatus] {
        RenderEngine engine;
        renderStatus = engine.run();
    });

    simulationThread.join();
    renderThread.join();
    return renderStatus != 0 ? renderStatus : (simulationFailed.load() ? -1 : 0);
}
