// The two engine threads' meeting points, exercised for real: the simulation
// loop on its own thread against a render-side consumer that does, frame after
// frame, what the render thread does with the game exchange. Under
// ThreadSanitizer this is the proof that the hand-over is free of data races
// and lock-order inversions; without it, it checks that nothing is lost.
#include "SimulationFixture.h"

#include "frame/SimulationExchange.h"
#include "simulation/LogicEngine.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace velmora {
namespace {

using testing::SharedStateTest;

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct ConsumerTally {
    std::size_t framesWithRemoval = 0;
    std::size_t spawnsTaken = 0;
    std::size_t hitsShown = 0;
    std::size_t ballMoves = 0;
};

// One render-side frame: the render thread's own take from the exchange
// (positions, brick removal and the standing bricks, the particle requests,
// the walls' ripples).
void consumeOneFrame(GameExchange& exchange, ConsumerTally& tally, glm::vec3& lastBall)
{
    const SimulationTake take = takeFromSimulation(exchange, exchange.clock.now());
    if (take.ballPosition != lastBall) {
        ++tally.ballMoves;
        lastBall = take.ballPosition;
    }
    if (take.standingBricks) {
        ++tally.framesWithRemoval;
        EXPECT_EQ(static_cast<int>(take.standingBricks->size()), take.brickCount);
    }
    tally.spawnsTaken += take.spawns.size();
    for (const auto& ripples : take.wallRipples) {
        tally.hitsShown += ripples.size();
    }
}

TEST_F(SharedStateTest, SimulationThreadAgainstARenderSideConsumerLosesNothing)
{
    exchange.clock.setSource(steadySeconds);
    exchange.simulation = std::make_shared<Simulation>(exchange);
    const std::size_t bricksAtStart = exchange.brickPositions.size();
    exchange.progress = 0.9;  // late in the song: the ball flies fast, hitting walls and bricks

    std::thread logic([this] {
        LogicEngine engine(exchange);
        engine.run();
    });
    ConsumerTally tally;
    glm::vec3 lastBall = exchange.ballPosition.load();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < end) {
        consumeOneFrame(exchange, tally, lastBall);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // a (very fast) frame
    }
    exchange.quit = true;
    logic.join();
    consumeOneFrame(exchange, tally, lastBall);  // what the last steps left behind

    EXPECT_GT(tally.ballMoves, 10u);
    EXPECT_GT(tally.hitsShown, 0u) << "the ball never reached a wall: nothing was shared";
    EXPECT_GT(tally.framesWithRemoval, 0u) << "no brick broke: nothing was shared";
    // Every broken brick left both the layout and the drawn positions, exactly once;
    // every wall and brick hit asked for one particle system.
    const auto clearedCells =
        static_cast<std::size_t>(std::count(exchange.brickLayout.begin(), exchange.brickLayout.end(), 0) -
                                 std::count(initialBrickLayout.begin(), initialBrickLayout.end(), 0));
    EXPECT_GT(clearedCells, 0u);
    EXPECT_EQ(exchange.brickPositions.size(), bricksAtStart - clearedCells);
    EXPECT_TRUE(exchange.brokenBricks.empty());
    EXPECT_FALSE(exchange.bricksChanged.load());
    EXPECT_GE(tally.spawnsTaken, clearedCells);
}

}  // namespace
}  // namespace velmora
