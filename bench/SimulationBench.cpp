// Cost of one game step, with the ball flying in the open lower half of the
// arena and with the ball breaking its way through the brick field; and of
// a start at the song's end, the whole game replayed in its fixed steps.
#include "GoogleBenchmarkMain.h"
#include "core/BrickField.h"
#include "core/Clock.h"
#include "core/GameExchange.h"
#include "simulation/LogicEngine.h"
#include "simulation/Simulation.h"

#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>

#include <memory>

namespace velmora {
namespace {

double fixedClock()
{
    return 42.0;
}

void resetGame(GameExchange& exchange, Simulation& game, const glm::vec3& start)
{
    exchange.brickLayout = initialBrickLayout;
    exchange.brokenBricks.clear();
    exchange.particleSpawns.clear();
    for (auto& queue : exchange.wallHits) {
        queue.clear();
    }
    game.ball = start;
    game.direction = glm::normalize(glm::vec3{0.5f, 0.9f, 0.7f});
}

// Steps in batches of `batch`; between batches (untimed) the game is put back
// so the ball stays in the region being measured and the queues stay small.
void stepFrom(benchmark::State& state, const glm::vec3& start, float ceiling, float floor)
{
    GameExchange exchange;
    exchange.clock.setSource(fixedClock);
    exchange.progress = 0.5;
    exchange.logicDeltaTime = 1.0 / 512.0;
    Simulation game(exchange);
    resetGame(exchange, game, start);
    constexpr int batch = 256;
    int inBatch = 0;
    for (auto _ : state) {
        game.step();
        benchmark::DoNotOptimize(game.ball);
        if (++inBatch == batch || game.ball.y > ceiling || game.ball.y < floor) {
            state.PauseTiming();
            resetGame(exchange, game, start);
            inBatch = 0;
            state.ResumeTiming();
        }
    }
}

void BM_StepInTheOpen(benchmark::State& state)
{
    // Lower half: only the walls and the paddle have work to do.
    stepFrom(state, {0.0f, -20.0f, 0.0f}, -2.0f, -30.0f);
}
BENCHMARK(BM_StepInTheOpen)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StepInTheBrickField(benchmark::State& state)
{
    // Upper half: every step looks up the bounding cube's corners, and bricks break.
    stepFrom(state, {-12.0f, 6.0f, -12.0f}, 30.0f, 1.0f);
}
BENCHMARK(BM_StepInTheBrickField)->Repetitions(5)->ReportAggregatesOnly(true);

// What a start at the end of the 180 s song costs before its first frame
// (a start or a seek anywhere else costs its share of it).
void BM_ReplayTheWholeSong(benchmark::State& state)
{
    GameExchange exchange;
    exchange.clock.setSource(fixedClock);
    for (auto _ : state) {
        replayGameTo(exchange, 1.0, 180.0);
        benchmark::DoNotOptimize(exchange.simulation->ball);
    }
}
BENCHMARK(BM_ReplayTheWholeSong)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv)
{
    return velmora::bench::runGoogleBenchmarks(
        argc, argv, "velmora_bench_simulation",
        "the game's step in the open and in the brick field, and a replay of the whole song");
}
