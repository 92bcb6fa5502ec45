// Velmora: a self-playing brick-breaker staged to one song.
//
//   velmora [--at P | --shot N]
//
// starts the show at song position P (a fraction from 0 to 1, or m:ss) or at
// the cut that opens shot N; without them, at the song's start.
//
// The main thread reads its arguments (a bad one ends the run with one line
// before anything opens), finds the stage, reads the settings, builds the game, starts
// the simulation thread and the render thread, waits for both and returns the
// render thread's result (or -1 when the game ran out of memory). Ctrl-C and
// SIGTERM end the show at its next frame, with 130 and 143.
#include "app/RenderEngine.h"
#include "core/GameExchange.h"
#include "core/Settings.h"
#include "core/StageFolder.h"
#include "core/StartPoint.h"
#include "platform/StopSignals.h"
#include "simulation/LogicEngine.h"
#include "simulation/Simulation.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    using namespace velmora;
    // Made before the stop signals' watcher, which outlives neither.
    GameExchange exchange;
    // Before any thread starts: every thread inherits the blocked signals.
    const StopSignals stopSignals([&exchange] { exchange.quit.store(true); });

    CLI::App app("Velmora: a self-playing brick-breaker staged to one song", "velmora");
    StartPoint start;
    std::string at;
    int shot = 0;
    CLI::Option* atOption =
        app.add_option("--at", at, "Start at song position P: a fraction from 0 to 1, or m:ss of the song")
            ->type_name("P");
    CLI::Option* shotOption =
        app.add_option("--shot", shot, "Start at the cut that opens shot N")
            ->type_name("N")
            ->check(CLI::Validator(
                [](const std::string& text) {
                    const bool whole = !text.empty() && text.size() <= 2 &&
                                       text.find_first_not_of("0123456789") == std::string::npos &&
                                       std::stoi(text) <= 16;
                    return whole ? std::string() : text + " is not a shot: a whole number from 0 to 16";
                },
                "N"));
    atOption->excludes(shotOption);
    bool paused = false;
    app.add_flag("--paused", paused, "Start paused on the first frame (P plays)");
    bool progressLines = false;
    app.add_flag("--progress", progressLines,
                 "Say the show's length as it starts and, on a terminal, where it is every ten seconds");
    app.failure_message([](const CLI::App*, const CLI::Error& error) {
        return std::string("velmora: ") + error.what() + " (velmora --help lists the arguments)\n";
    });
    try {
        app.parse(argc, argv);
        if (*atOption) {
            const std::optional<StartPoint> point = parseSongPoint(at);
            if (!point) {
                throw CLI::ValidationError("--at", at + " is not a fraction from 0 to 1 nor m:ss of the song");
            }
            start = *point;
        } else if (*shotOption) {
            start = {StartPoint::Kind::Shot, static_cast<double>(shot)};
        }
        start.paused = paused;
    } catch (const CLI::ParseError& error) {
        // --help ends with 0; wrong arguments with 2, as the tools' do.
        return app.exit(error) == 0 ? 0 : 2;
    }

    enterStageFolder();
    // Read by the main thread before the engine threads start; afterwards the
    // render thread's alone.
    Settings settings;
    try {
        if (loadSettings(settings) != 0) {
            return stopSignals.exitCode(-1);
        }
        exchange.simulation = std::make_shared<Simulation>(exchange);
    } catch (const std::bad_alloc&) {
        std::cout << outOfMemoryLine << std::endl;
        return -1;
    }

    std::atomic<bool> simulationFailed = false;
    std::thread simulationThread([&simulationFailed, &exchange] {
        try {
            LogicEngine engine(exchange);
            engine.run();
        } catch (const std::bad_alloc&) {
            std::cout << outOfMemoryLine << std::endl;
            simulationFailed.store(true);
            exchange.quit.store(true);
        }
    });

    int renderStatus = 0;
    std::thread renderThread([&renderStatus, &stopSignals, &exchange, &settings, start, progressLines] {
        RenderEngine engine(exchange, settings, start, progressLines, &stopSignals);
        renderStatus = engine.run();
    });

    simulationThread.join();
    renderThread.join();
    return stopSignals.exitCode(renderStatus != 0 ? renderStatus : (simulationFailed.load() ? -1 : 0));
}
