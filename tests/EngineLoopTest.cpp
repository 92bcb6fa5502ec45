// The simulation thread's loop, the song clock's arithmetic and the spin-locked
// hand-over of positions between threads.
#include "SimulationFixture.h"

#include "core/SongClock.h"
#include "simulation/LogicEngine.h"

#include <chrono>
#include <thread>

namespace velmora {
namespace {

using testing::SharedStateTest;

TEST(LogicPeriod, SleepsTheRestOfOnePeriodAndNeverMore)
{
    struct Case {
        double elapsed;
        long expected;
    };
    const Case cases[] = {
        {0.0, 1'953'125},     // an instant step sleeps the whole 1/512 s
        {0.001, 953'125},     // the rest of the period, truncated to nanoseconds
        {1.0 / 512.0, 0},     // exactly one period: straight on
        {0.5, 0},             // a slow step: straight on
        {-180.0, 1'953'125},  // a clock that stepped back: at most one period
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(static_cast<double>(restOfPeriodNanoseconds(c.elapsed)), static_cast<double>(c.expected), 1.0)
            << "elapsed " << c.elapsed;
    }
}

// Runs the loop over `exchange` on its own thread for a while at a fixed song
// position.
void runLoopFor(GameExchange& exchange, std::chrono::milliseconds duration)
{
    std::thread thread([&exchange] {
        LogicEngine engine(exchange);
        engine.run();
    });
    std::this_thread::sleep_for(duration);
    exchange.quit = true;
    thread.join();
}

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TEST_F(SharedStateTest, BeforeTheGameStartsTheLoopRunsButNeverSteps)
{
    exchange.clock.setSource(steadySeconds);
    exchange.simulation = std::make_shared<Simulation>(exchange);
    exchange.progress = 0.135;  // at the threshold, not above it
    runLoopFor(exchange, std::chrono::milliseconds(60));
    EXPECT_EQ(exchange.simulation->ball, ballStart);
    EXPECT_GT(exchange.logicDeltaTime.load(), 0.0) << "the loop still measures its iterations";
}

TEST_F(SharedStateTest, DuringTheSongTheLoopStepsAtMost512TimesASecond)
{
    exchange.clock.setSource(steadySeconds);
    exchange.simulation = std::make_shared<Simulation>(exchange);
    exchange.progress = 0.2;
    runLoopFor(exchange, std::chrono::milliseconds(100));
    EXPECT_NE(exchange.simulation->ball, ballStart);
    // Each iteration including its sleep lasts about one period (never much less).
    EXPECT_GE(exchange.logicDeltaTime.load(), 0.9 / 512.0);
}

TEST_F(SharedStateTest, LoopEndsByItselfWhenTheSongIsOver)
{
    exchange.simulation = std::make_shared<Simulation>(exchange);
    exchange.progress = 1.0;
    LogicEngine engine(exchange);
    engine.run();  // returns at once
    EXPECT_EQ(exchange.simulation->ball, ballStart);
}

TEST(SongClock, ProgressIsElapsedOverLengthClampedToOne)
{
    struct Case {
        double now;
        double expected;
    };
    const double start = 100.0;
    const double length = 180.0;
    const Case cases[] = {
        {100.0, 0.0}, {100.018, 0.0001}, {190.0, 0.5},
        {280.0, 1.0}, {400.0, 1.0},  // an update after the end stores 1, never more
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(songProgress(c.now, start, length), c.expected, 1e-12) << "at " << c.now;
    }
}

TEST(SongClock, LengthIsMillisecondsDividedInSinglePrecision)
{
    EXPECT_EQ(songLengthSeconds(180000), 180.0);
    EXPECT_EQ(songLengthSeconds(4000), 4.0);
    EXPECT_EQ(songLengthSeconds(180123), static_cast<double>(180.123f));
    EXPECT_NE(songLengthSeconds(180123), 180.123);
}

TEST(LockedPositionHandOver, ReaderNeverSeesAMixOfTwoPositions)
{
    LockedPosition shared;
    shared.store(glm::vec3{0.0f});
    std::atomic<bool> stop{false};
    std::atomic<int> writes{0};
    std::thread writer([&] {
        for (int i = 1; !stop.load(); ++i) {
            const auto v = static_cast<float>(i % 1'000'000);
            shared.store(glm::vec3{v, -v, 2.0f * v});
            writes.store(i);
        }
    });
    // Read while the writer is known to be running.
    while (writes.load() == 0) {
        std::this_thread::yield();
    }
    for (int read = 0; read < 200'000; ++read) {
        const glm::vec3 p = shared.load();
        ASSERT_EQ(p.y, -p.x);
        ASSERT_EQ(p.z, 2.0f * p.x);
    }
    stop = true;
    writer.join();
    EXPECT_GT(writes.load(), 0);
}

}  // namespace
}  // namespace velmora
