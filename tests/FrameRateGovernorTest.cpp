// The frame-rate governor without a window: machines of known speed, frame
// after frame, and what it makes of them.
#include "core/FrameRateGovernor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace velmora {
namespace {

// A machine: how long the full frame takes at frame i (its speed may change,
// or a frame may stall), the other rungs in proportion to their cost; on some
// the full rung alone takes longer than its cost says.
struct Machine {
    const char* name;
    std::function<double(int frame)> fullFrameSeconds;
    int frames;
    double fullRungSlowdown = 1.0;
};

struct PlayedRun {
    std::vector<RenderQuality> chosen;  // for each frame, the quality it was drawn at
    std::vector<double> seconds;        // and how long it took
    int changes = 0;
    int reversals = 0;  // a step against the direction of the previous one
};

std::size_t rungOf(const RenderQuality& quality)
{
    const auto& ladder = FrameRateGovernor::ladder();
    for (std::size_t i = 0; i < ladder.size(); ++i) {
        if (ladder[i] == quality) {
            return i;
        }
    }
    ADD_FAILURE() << "not a rung of the ladder";
    return 0;
}

PlayedRun play(const Machine& machine, int targetFps = 30)
{
    FrameRateGovernor governor(targetFps);
    PlayedRun run;
    RenderQuality quality = governor.current();
    int lastDirection = 0;
    for (int i = 0; i < machine.frames; ++i) {
        const double slowdown = quality == RenderQuality{} ? machine.fullRungSlowdown : 1.0;
        const double seconds = machine.fullFrameSeconds(i) * relativeCost(quality) * slowdown;
        run.chosen.push_back(quality);
        run.seconds.push_back(seconds);
        const RenderQuality next = governor.update(seconds);
        if (!(next == quality)) {
            const int direction = rungOf(next) > rungOf(quality) ? 1 : -1;
            run.reversals += lastDirection != 0 && direction != lastDirection ? 1 : 0;
            lastDirection = direction;
            ++run.changes;
        }
        quality = next;
    }
    return run;
}

constexpr double budget = 1.0 / 30.0;

TEST(FrameRateGovernor, AFastMachineStaysAtFullAndASpikeMovesNothing)
{
    const Machine machines[] = {
        {"steady at 10 ms", [](int) { return 0.010; }, 600},
        {"one frame of a second", [](int i) { return i == 100 ? 1.0 : 0.010; }, 600},
        {"a stall every 50 frames", [](int i) { return i % 50 == 0 ? 0.2 : 0.015; }, 600},
        {"just inside the budget", [](int) { return 0.030; }, 600},
        {"over the budget by less than a fifth after a fast start", [](int i) { return i < 60 ? 0.010 : 0.037; }, 600},
    };
    for (const Machine& machine : machines) {
        SCOPED_TRACE(machine.name);
        const PlayedRun run = play(machine);
        EXPECT_EQ(run.changes, 0);
        EXPECT_EQ(run.chosen.back(), RenderQuality{});
    }
}

TEST(FrameRateGovernor, ASlowMachineSettlesOnTheHighestRungThatHoldsTheRate)
{
    // Full frames of 0.4 s (this machine at 1024 x 768), 0.1 s and 0.6 s.
    for (const double full : {0.4, 0.1, 0.6}) {
        SCOPED_TRACE(std::to_string(full) + " s a full frame");
        const PlayedRun run = play({"steady", [full](int) { return full; }, 900});
        const RenderQuality settled = run.chosen.back();
        EXPECT_LE(full * relativeCost(settled), budget * 1.2) << "holds the rate";
        const std::size_t rung = rungOf(settled);
        if (rung > 0) {
            EXPECT_GT(full * relativeCost(FrameRateGovernor::ladder()[rung - 1]), budget * 0.85)
                << "the rung above would not fit";
        }
        EXPECT_LE(run.changes, 2) << "straight there, from the first frames";
        EXPECT_EQ(run.reversals, 0);
        // Once settled, every frame within the budget's margin.
        for (std::size_t i = 10; i < run.seconds.size(); ++i) {
            ASSERT_LE(run.seconds[i], budget * 1.2) << "frame " << i;
        }
    }
}

// After its first frames it goes straight to the highest rung whose frames
// fit in the budget, not merely near it (or to the lowest, when none does),
// and stays there.
TEST(FrameRateGovernor, JumpsAfterTheFirstFramesToTheHighestRungWithinTheBudget)
{
    const auto& ladder = FrameRateGovernor::ladder();
    for (const double full : {0.02, 0.05, 0.1, 0.2, 0.4, 0.6}) {
        SCOPED_TRACE(std::to_string(full) + " s a full frame");
        const PlayedRun run = play({"steady", [full](int) { return full; }, 300});
        const std::size_t rung = rungOf(run.chosen[10]);
        if (rung + 1 < ladder.size()) {
            EXPECT_LE(full * relativeCost(ladder[rung]), budget) << "fits";
        }
        if (rung > 0) {
            EXPECT_GT(full * relativeCost(ladder[rung - 1]), budget) << "the rung above does not";
        }
        EXPECT_EQ(run.chosen.back(), run.chosen[10]);
    }
}

// Given the frame drawn while getting ready, it starts on the rung that
// frame calls for and stays there: the show does not open at full to drop
// seconds later. Frames the show marks as known spikes (a run of seeks, a
// drop's fountains) move nothing, however slow; the same frames unmarked do.
TEST(FrameRateGovernor, StartsOnTheRungTheReadyFrameCallsForAndKnownSpikesMoveNothing)
{
    const auto& ladder = FrameRateGovernor::ladder();
    for (const double full : {0.01, 0.05, 0.2, 0.6}) {
        SCOPED_TRACE(std::to_string(full) + " s a full frame");
        FrameRateGovernor governor(30);
        const RenderQuality start = governor.startFrom(full);
        const std::size_t rung = rungOf(start);
        if (rung + 1 < ladder.size()) {
            EXPECT_LE(full * relativeCost(ladder[rung]), budget) << "fits";
        }
        if (rung > 0) {
            EXPECT_GT(full * relativeCost(ladder[rung - 1]), budget) << "the rung above does not";
        }
        for (int i = 0; i < 600; ++i) {
            // Twelve frames of seconds each, marked, in the middle.
            const bool spike = i >= 200 && i < 212;
            const double seconds = spike ? 2.0 : full * relativeCost(governor.current());
            ASSERT_EQ(governor.update(seconds,
                                      spike ? FrameRateGovernor::Frame::KnownSpike : FrameRateGovernor::Frame::Usual),
                      start)
                << "frame " << i;
        }
        EXPECT_EQ(governor.startFrom(full / 10.0), start) << "only before the first update";
    }
    FrameRateGovernor unmarked(30);
    unmarked.startFrom(0.01);
    for (int i = 0; i < 12; ++i) {
        unmarked.update(2.0);
    }
    EXPECT_NE(unmarked.current(), RenderQuality{}) << "unmarked, the same frames step down";
}

TEST(FrameRateGovernor, AMachineThatSlowsPastAFifthOverTheBudgetStepsDownWithinTheFramesItJudges)
{
    // Fast at first, then every frame over the budget by a quarter and more.
    constexpr int slowFrom = 60;
    for (const double over : {1.25, 1.5, 3.0}) {
        SCOPED_TRACE(std::to_string(over) + " x the budget");
        const PlayedRun run = play({"slowed", [over](int i) { return i < slowFrom ? 0.010 : budget * over; }, 300});
        EXPECT_EQ(run.chosen[slowFrom - 1], RenderQuality{});
        // Two windows of judged frames later, back within the budget's margin.
        for (std::size_t i = slowFrom + 16; i < run.seconds.size(); ++i) {
            ASSERT_LE(run.seconds[i], budget * 1.2) << "frame " << i;
        }
    }
}

TEST(FrameRateGovernor, StaysWithinTheLadder)
{
    const PlayedRun hopeless = play({"5 s a full frame", [](int) { return 5.0; }, 300});
    EXPECT_EQ(rungOf(hopeless.chosen.back()), FrameRateGovernor::ladder().size() - 1) << "the lowest rung, no further";
    const PlayedRun instant = play({"no time at all", [](int) { return 0.0; }, 300});
    EXPECT_EQ(instant.chosen.back(), RenderQuality{}) << "never above full";
}

TEST(FrameRateGovernor, HoldsTheFrameRateItIsGiven)
{
    // 25 ms a full frame: inside the budget at 30 frames/s, not at 60.
    const Machine machine{"25 ms", [](int) { return 0.025; }, 600};
    EXPECT_EQ(play(machine, 30).chosen.back(), RenderQuality{});
    const PlayedRun at60 = play(machine, 60);
    EXPECT_LE(0.025 * relativeCost(at60.chosen.back()), 1.2 / 60.0);
}

TEST(FrameRateGovernor, StepsBackUpAfterASustainedMarginAndDoesNotFlicker)
{
    // The machine is loaded for the first 300 frames, then four times faster.
    const PlayedRun recovering = play({"load removed", [](int i) { return i < 300 ? 0.4 : 0.1; }, 1500});
    EXPECT_LT(rungOf(recovering.chosen.back()), rungOf(recovering.chosen[299])) << "back up";
    EXPECT_LE(0.1 * relativeCost(recovering.chosen.back()), budget * 1.2);

    // A slow drift from 20 to 80 ms: only ever down.
    const PlayedRun drifting = play({"drift", [](int i) { return 0.020 + 0.060 * i / 600.0; }, 600});
    EXPECT_GE(drifting.changes, 1);
    EXPECT_EQ(drifting.reversals, 0);

    // Frames that alternate slow and fast, the median near the budget's edge.
    const PlayedRun alternating = play({"alternating", [](int i) { return i % 2 == 0 ? 0.025 : 0.050; }, 900});
    EXPECT_LE(alternating.changes, 2) << "no flicker between two sizes";

    // A machine right on the edge of a rung: the rung above is tried at most
    // once in a few seconds, not every other frame.
    const PlayedRun edge = play({"edge", [](int i) { return i % 3 == 0 ? 0.070 : 0.055; }, 1800});
    EXPECT_LE(edge.changes, 1 + 2 * (1800 / 300)) << "each rung left for being slow is barred a while";

    // The rung above looks as if it fits but does not: it is tried again only
    // once its bar is over.
    const PlayedRun deceived = play({"full rung twice its cost", [](int) { return 0.025; }, 1800, 2.0});
    int triesOfFull = 0;
    for (std::size_t i = 1; i < deceived.chosen.size(); ++i) {
        triesOfFull += deceived.chosen[i] == RenderQuality{} && !(deceived.chosen[i - 1] == RenderQuality{}) ? 1 : 0;
    }
    EXPECT_GE(triesOfFull, 1);
    EXPECT_LE(triesOfFull, 1800 / 300) << "a rung left for being slow is barred a while";
}

}  // namespace
}  // namespace velmora
