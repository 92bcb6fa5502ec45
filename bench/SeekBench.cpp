// What a seek costs before its first frame, the GL work left out (an upload of
// at most 576 brick positions, and the particles' steps): the lead-in, the game
// replayed from the song's start to 9 s before the target in its fixed steps,
// the show jumped there (the lights, the timeline, a new scripted camera),
// then the game and the show stepped together on the 1/64 s grid to the
// target, and the first update. The target is a thousandth of the song; the
// worst is the end of the song, and of a long shot.
#include "GoogleBenchmarkMain.h"
#include "core/BrickField.h"
#include "core/Clock.h"
#include "core/GameExchange.h"
#include "core/Settings.h"
#include "frame/LeadIn.h"
#include "frame/Show.h"
#include "simulation/LogicEngine.h"
#include "simulation/Simulation.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace velmora {
namespace {

double fixedClock()
{
    return 42.0;
}

void BM_SeekTheShow(benchmark::State& state)
{
    const double target = static_cast<double>(state.range(0)) / 1000.0;
    constexpr double songLength = 180.0;
    Settings chosen;
    chosen.cameraMode = "auto";
    GameExchange exchange;
    exchange.clock.setSource(fixedClock);
    Show show(chosen, exchange);
    for (auto _ : state) {
        leadShowTo(exchange, show, target, songLength, LeadInSize{1024, 768});
        show.update(ShowStep{.songPosition = target,
                             .clockTime = fixedClock(),
                             .deltaTime = 0.0,
                             .keys = {},
                             .paused = true,
                             .width = 1024,
                             .height = 768});
        benchmark::DoNotOptimize(show.frame().view);
    }
}
// Into the first shot, the first drop's, the big drop's (0.745), the last
// second, and the end of shots that are long.
BENCHMARK(BM_SeekTheShow)
    ->Arg(10)
    ->Arg(297)
    ->Arg(500)
    ->Arg(744)
    ->Arg(746)
    ->Arg(999)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv)
{
    return velmora::bench::runGoogleBenchmarks(argc, argv, "velmora_bench_seek",
                                               "what a seek costs before its first frame, the GL work left out");
}
