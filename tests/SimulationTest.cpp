// The brick-breaker game without a window: start state, ball and paddle motion,
// walls with their hit records, bricks with their collisions.
#include "CaseName.h"
#include "SimulationFixture.h"
#include "core/ShowStatus.h"

#include "frame/BrickRemoval.h"
#include "simulation/LogicEngine.h"
#include "simulation/WallPlanes.h"

#include <glm/ext/vector_int3.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace velmora {
namespace {

using testing::PrintTo;

using testing::SharedStateTest;

constexpr float tolerance = 1e-5f;

#define EXPECT_VEC3_NEAR(actual, expected, eps)                                                                        \
    do {                                                                                                               \
        const glm::vec3 a_ = (actual);                                                                                 \
        const glm::vec3 e_ = (expected);                                                                               \
        EXPECT_NEAR(a_.x, e_.x, eps) << "x";                                                                           \
        EXPECT_NEAR(a_.y, e_.y, eps) << "y";                                                                           \
        EXPECT_NEAR(a_.z, e_.z, eps) << "z";                                                                           \
    } while (false)

// Construction

TEST_F(SharedStateTest, ConstructionPublishesStartAndLaysOut576Bricks)
{
    const Simulation game(exchange);
    EXPECT_EQ(exchange.ballPosition.load(), glm::vec3(0.0f, -24.0f, 0.0f));
    EXPECT_EQ(exchange.paddlePosition.load(), glm::vec3(0.0f, -25.0f, 0.0f));
    EXPECT_VEC3_NEAR(game.direction, glm::vec3(0.40161f, 0.72290f, 0.56225f), 1e-5f);
    EXPECT_NEAR(glm::length(game.direction), 1.0f, tolerance);

    ASSERT_EQ(exchange.brickPositions.size(), 576u);
    // x outermost, then y, then z: the first bricks are column x = 0, layer y = 0.
    EXPECT_EQ(exchange.brickPositions[0], glm::vec3(-22.5f, 1.25f, -22.5f));
    EXPECT_EQ(exchange.brickPositions[1], glm::vec3(-22.5f, 1.25f, -17.5f));
    EXPECT_EQ(exchange.brickPositions.back(), glm::vec3(22.5f, 23.75f, 22.5f));
    EXPECT_TRUE(std::is_sorted(exchange.brickPositions.begin(), exchange.brickPositions.end(),
                               [](auto a, auto b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); }));
}

TEST(BrickField, LayersUsePatternAOrB)
{
    // Layers 0, 1 and 6 to 9 hold 64 bricks; layers 2 to 5 hold 48.
    const int expected[brickGridSize] = {64, 64, 48, 48, 48, 48, 64, 64, 64, 64};
    for (int y = 0; y < brickGridSize; ++y) {
        int count = 0;
        for (int i = 0; i < 100; ++i) {
            count += initialBrickLayout[static_cast<std::size_t>(y * 100 + i)];
        }
        EXPECT_EQ(count, expected[y]) << "layer " << y;
    }
    // Pattern B drops the outer ring's cells whose other index is 2, 3, 6 or 7.
    EXPECT_EQ(initialBrickLayout[brickCellIndex(0, 2, 2)], 0);
    EXPECT_EQ(initialBrickLayout[brickCellIndex(0, 2, 1)], 1);
    EXPECT_EQ(initialBrickLayout[brickCellIndex(7, 3, 9)], 0);
    EXPECT_EQ(initialBrickLayout[brickCellIndex(8, 3, 9)], 1);
    EXPECT_EQ(initialBrickLayout[brickCellIndex(7, 0, 9)], 1);
    EXPECT_EQ(initialBrickLayout[brickCellIndex(2, 0, 2)], 0);
}

// Walls

struct WallCase {
    const char* name;
    glm::vec3 ball;
    glm::vec3 direction;
    glm::vec3 reflected;
    std::vector<int> recordedWalls;  // queues that receive a hit, in order
};

class Walls : public SharedStateTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(Walls, ReflectAndRecord)
{
    const WallCase& c = GetParam();
    Simulation game(exchange);
    game.ball = c.ball;
    game.direction = c.direction;
    game.collideWalls();

    EXPECT_VEC3_NEAR(game.direction, c.reflected, tolerance);
    EXPECT_EQ(game.ball, c.ball) << "walls never move the ball";
    std::size_t recorded = 0;
    for (int wall = 0; wall < recordedWallCount; ++wall) {
        const auto& queue = exchange.wallHits[static_cast<std::size_t>(wall)];
        const bool expected = std::find(c.recordedWalls.begin(), c.recordedWalls.end(), wall) != c.recordedWalls.end();
        ASSERT_EQ(queue.size(), expected ? 1u : 0u) << "wall " << wall;
        if (expected) {
            const glm::vec2 uv = wallHitCoordinates(wall, c.ball);
            EXPECT_EQ(queue.front().u, uv.x);
            EXPECT_EQ(queue.front().v, uv.y);
            EXPECT_EQ(queue.front().time, 12.5f);
            ++recorded;
        }
    }
    ASSERT_EQ(exchange.particleSpawns.size(), recorded);
    for (const ParticleSpawn& spawn : exchange.particleSpawns) {
        EXPECT_EQ(spawn.position, c.ball);
        EXPECT_EQ(spawn.count, 32);
        EXPECT_EQ(spawn.colour, glm::vec3(3.0f));
    }
}

const float s = 1.0f / std::sqrt(2.0f);
const WallCase wallCases[] = {
    {"FloorReflectsWithoutRecord", {0, -24.5f, 0}, {0, -1, 0}, {0, 1, 0}, {}},
    {"SideWallReflectsAndRecords", {24.2f, 3, -5}, {1, 0, 0}, {-1, 0, 0}, {3}},
    {"MovingAwayIsLeftAlone", {24.2f, 3, -5}, {-1, 0, 0}, {-1, 0, 0}, {}},
    {"ParallelToTheWallIsLeftAlone", {24.2f, 3, -5}, {0, 0, 1}, {0, 0, 1}, {}},
    {"ExactlyTouchingIsNotYetAHit", {24.0f, 3, -5}, {1, 0, 0}, {1, 0, 0}, {}},
    {"CeilingRecords", {5, 24.5f, -10}, {0, 1, 0}, {0, -1, 0}, {4}},
    {"CornerHitsTwoWallsInOrder", {24.5f, 0, 24.5f}, {s, 0, s}, {-s, 0, -s}, {0, 3}},
    {"WallsZeroToTwo", {-24.5f, 10, -24.5f}, {-s, 0, -s}, {s, 0, s}, {1, 2}},
};
INSTANTIATE_TEST_SUITE_P(, Walls, ::testing::ValuesIn(wallCases), testing::CaseName{});

TEST(WallHitCoordinates, MapEachWallOntoTheUnitSquare)
{
    const glm::vec3 p{10.0f, 20.0f, -15.0f};
    const glm::vec2 expected[recordedWallCount] = {
        {0.7f, 0.1f},  // z = +25: ((x + 25) / 50, (25 - y) / 50)
        {0.8f, 0.1f},  // x = -25: ((25 - z) / 50, ...)
        {0.3f, 0.1f},  // z = -25: ((25 - x) / 50, ...)
        {0.2f, 0.1f},  // x = +25: ((z + 25) / 50, ...)
        {0.7f, 0.8f},  // ceiling: ((x + 25) / 50, (25 - z) / 50)
    };
    for (int wall = 0; wall < recordedWallCount; ++wall) {
        const glm::vec2 uv = wallHitCoordinates(wall, p);
        EXPECT_NEAR(uv.x, expected[wall].x, 1e-6f) << "wall " << wall;
        EXPECT_NEAR(uv.y, expected[wall].y, 1e-6f) << "wall " << wall;
    }
}

// Bricks

using Cell = glm::ivec3;

struct BrickCase {
    const char* name;
    glm::vec3 ball;
    glm::vec3 direction;
    std::vector<Cell> bricks;  // the only cells holding a brick
    std::optional<Cell> breaks;
    glm::vec3 ballAfter;
    glm::vec3 directionAfter;
    // What a second collision straight after breaks: the emptied cell no
    // longer counts, but another brick the cube still reaches does.
    std::optional<Cell> thenBreaks;
};

class BrickCollisions : public SharedStateTest, public ::testing::WithParamInterface<BrickCase> {};

std::size_t layoutIndex(Cell cell)
{
    return static_cast<std::size_t>(brickCellIndex(cell.x, cell.y, cell.z));
}

glm::vec3 centreOf(Cell cell)
{
    return brickCentre(cell.x, cell.y, cell.z);
}

TEST_P(BrickCollisions, BreakTheFirstReachedBrickAndBounceOffIt)
{
    const BrickCase& c = GetParam();
    exchange.brickLayout.fill(0);
    for (const Cell cell : c.bricks) {
        exchange.brickLayout[layoutIndex(cell)] = 1;
    }
    Simulation game(exchange);  // lays out exactly the case's bricks
    game.ball = c.ball;
    game.direction = c.direction;
    game.collideBricks();

    EXPECT_VEC3_NEAR(game.ball, c.ballAfter, tolerance);
    if (c.ballAfter == c.ball) {
        EXPECT_EQ(game.ball, c.ball) << "a ball with nothing to push it out of is left as it was";
    }
    EXPECT_VEC3_NEAR(game.direction, c.directionAfter, tolerance);
    ASSERT_TRUE(std::isfinite(game.direction.x) && std::isfinite(game.direction.y) && std::isfinite(game.direction.z));
    EXPECT_NEAR(glm::length(game.direction), 1.0f, tolerance);

    for (const Cell cell : c.bricks) {
        const bool broken = c.breaks && cell == *c.breaks;
        EXPECT_EQ(static_cast<int>(exchange.brickLayout[layoutIndex(cell)]), broken ? 0 : 1)
            << "cell " << cell.x << ", " << cell.y << ", " << cell.z;
    }
    if (!c.breaks) {
        EXPECT_TRUE(exchange.brokenBricks.empty());
        EXPECT_FALSE(exchange.bricksChanged);
        EXPECT_TRUE(exchange.particleSpawns.empty());
    } else {
        ASSERT_EQ(exchange.brokenBricks.size(), 1u);
        EXPECT_EQ(exchange.brokenBricks[0], centreOf(*c.breaks));
        EXPECT_NE(std::find(exchange.brickPositions.begin(), exchange.brickPositions.end(), exchange.brokenBricks[0]),
                  exchange.brickPositions.end())
            << "the broken centre must be bit-identical to the laid-out one";
        EXPECT_TRUE(exchange.bricksChanged);
        ASSERT_EQ(exchange.particleSpawns.size(), 1u);
        EXPECT_EQ(exchange.particleSpawns[0].position, game.ball);
        EXPECT_EQ(exchange.particleSpawns[0].count, 256);
        EXPECT_EQ(exchange.particleSpawns[0].colour, glm::vec3(10.0f));
    }

    const glm::vec3 ball = game.ball;
    const glm::vec3 direction = game.direction;
    const std::size_t broken = exchange.brokenBricks.size();
    game.collideBricks();
    if (!c.thenBreaks) {
        EXPECT_EQ(game.ball, ball) << "no second bounce";
        EXPECT_EQ(game.direction, direction) << "no second bounce";
        EXPECT_EQ(exchange.brokenBricks.size(), broken);
    } else {
        ASSERT_EQ(exchange.brokenBricks.size(), broken + 1);
        EXPECT_EQ(exchange.brokenBricks.back(), centreOf(*c.thenBreaks));
    }
}

// Cell (x, y, z) is the box x [5x - 25, 5x - 20], y [2.5y, 2.5y + 2.5],
// z [5z - 25, 5z - 20]; the cube's corners are tried x fastest, then y, then z,
// each -1 before +1. Each case's bricks are the field's own within reach.
const BrickCase brickCases[] = {
    // The top corners sit at y = -0.01, just below the field's floor.
    {"BelowTheFieldIsNeverTested",
     {-22.5f, -1.01f, -22.5f},
     {0, 1, 0},
     {{0, 0, 0}},
     std::nullopt,
     {-22.5f, -1.01f, -22.5f},
     {0, 1, 0},
     std::nullopt},
    // Closest point (-22.5, 0, -22.5), offset (0, 0.5, 0), r = 0.5: the ball
    // moves by (r - 1) * offset, and the y component is scaled by
    // 1 - 2 * 0.5 * 0.5 before normalising.
    {"ShortOffsetMovesBendsAndBreaks",
     {-22.5f, -0.5f, -22.5f},
     glm::normalize(glm::vec3{0.3f, 0.8f, 0.2f}),
     {{0, 0, 0}},
     Cell{0, 0, 0},
     {-22.5f, -0.75f, -22.5f},
     glm::normalize(glm::vec3{0.3f, 0.4f, 0.2f}),
     std::nullopt},
    // r = 0.9: the component along the offset is scaled by 1 - 2 * 0.81 < 0.
    {"LongOffsetReversesTheBall",
     {-22.5f, -0.9f, -2.5f},
     {0, 1, 0},
     {{0, 0, 4}},
     Cell{0, 0, 4},
     {-22.5f, -0.99f, -2.5f},
     {0, -1, 0},
     std::nullopt},
    // The cube straddles cells (0, 0, 4) and (0, 0, 5) (boundary z = 0):
    // corners with z - 1 come first. The ball lies on both boxes' faces, so
    // neither bounce moves or turns it.
    {"OnlyTheFirstCornerInOrderBreaks",
     {-22.5f, 0.5f, 0.0f},
     {0, 1, 0},
     {{0, 0, 4}, {0, 0, 5}},
     Cell{0, 0, 4},
     {-22.5f, 0.5f, 0.0f},
     {0, 1, 0},
     Cell{0, 0, 5}},
    // Corner x = ball.x - 1 = -20 exactly gives cell x 1, not 0: both cells
    // hold a brick, so the one that breaks shows where the corner landed, and
    // cell (0, 0, 0) stays out of reach afterwards too.
    {"CornerOnACellBoundaryBelongsToTheHigherCell",
     {-19.0f, 0.5f, -24.0f},
     {0, 1, 0},
     {{0, 0, 0}, {1, 0, 0}},
     Cell{1, 0, 0},
     {-19.0f, 0.5f, -24.0f},
     {0, 1, 0},
     std::nullopt},
    // The closest point is the ball's centre: a zero offset, no push, no bend.
    {"BallInsideABrickStillBreaksIt",
     {-22.5f, 1.0f, -22.5f},
     glm::normalize(glm::vec3{1, 2, 3}),
     {{0, 0, 0}},
     Cell{0, 0, 0},
     {-22.5f, 1.0f, -22.5f},
     glm::normalize(glm::vec3{1, 2, 3}),
     std::nullopt},
    // Beside and below brick (0, 0, 0): the closest point (-20, 0, -22.5) is
    // offset (-0.5, 0.5, 0), r^2 = 1/2 exactly; flying along it, the bend
    // removes the whole direction. The ball must not turn into NaNs. Pushed
    // out by (r - 1) * offset, the cube then reaches brick (1, 0, 0).
    {"BendThatCancelsTheDirectionSendsTheBallBack",
     {-19.5f, -0.5f, -22.5f},
     {-s, s, 0},
     {{0, 0, 0}, {1, 0, 0}},
     Cell{0, 0, 0},
     {-19.5f + 0.5f * (1.0f - s), -0.5f - 0.5f * (1.0f - s), -22.5f},
     {s, -s, 0},
     Cell{1, 0, 0}},
};
INSTANTIATE_TEST_SUITE_P(, BrickCollisions, ::testing::ValuesIn(brickCases), testing::CaseName{});

// Steps

TEST_F(SharedStateTest, SpeedsFollowTheSong)
{
    Simulation game(exchange);
    for (const auto& [song, ball, paddle] :
         {std::tuple{0.135, 17.28f, 34.56f}, std::tuple{0.5, 64.0f, 128.0f}, std::tuple{1.0, 128.0f, 256.0f}}) {
        exchange.progress = song;
        game.step();
        EXPECT_NEAR(game.ballSpeed, ball, 1e-4f);
        EXPECT_NEAR(game.paddleSpeed, paddle, 1e-4f);
    }
}

TEST_F(SharedStateTest, FirstStepLaunchesTheBallUpAndLeavesThePaddle)
{
    Simulation game(exchange);
    exchange.progress = 0.5;
    exchange.logicDeltaTime = 1.0 / 512.0;
    const glm::vec3 dir = game.direction;
    game.step();
    EXPECT_VEC3_NEAR(game.ball, ballStart + dir * (64.0f / 512.0f), tolerance);
    EXPECT_EQ(exchange.ballPosition.load(), game.ball);
    EXPECT_EQ(game.paddle, paddleStart);
    EXPECT_EQ(exchange.paddlePosition.load(), paddleStart);
}

struct PaddleCase {
    const char* name;
    glm::vec3 ball;
    glm::vec3 paddle;
    double delta;  // logicDeltaTime at progress 0.5 (paddle speed 128)
    glm::vec3 expected;
};

class PaddleChase : public SharedStateTest, public ::testing::WithParamInterface<PaddleCase> {};

TEST_P(PaddleChase, FollowsTheFallingBall)
{
    const PaddleCase& c = GetParam();
    Simulation game(exchange);
    exchange.progress = 0.5;
    exchange.logicDeltaTime = c.delta;
    // Falling straight down with no time to move the ball sideways.
    game.direction = {0, -1, 0};
    game.ball = c.ball + glm::vec3{0, static_cast<float>(c.delta) * 64.0f, 0};
    game.paddle = c.paddle;
    game.step();
    EXPECT_VEC3_NEAR(game.paddle, c.expected, 1e-4f);
    EXPECT_VEC3_NEAR(exchange.paddlePosition.load(), c.expected, 1e-4f);
}

const PaddleCase paddleCases[] = {
    // Stride 128 / 512 = 0.25 units per step, straight at the ball.
    {"FullStrideTowardsTheBall", {10, -10, 0}, {0, -25, 0}, 1.0 / 512.0, {0.25f, -25, 0}},
    {"DiagonalStride", {-3, -10, 4}, {0, -25, 0}, 1.0 / 512.0, {-0.15f, -25, 0.2f}},
    // Within one stride: the gap shrinks by the fraction 0.25 of it.
    {"WithinReachClosesAFraction", {0.2f, -10, 0}, {0, -25, 0}, 1.0 / 512.0, {0.05f, -25, 0}},
    // Stops at the edge of its square while the ball is out of reach.
    {"ClampedAtTheEdge", {24, -10, -24}, {20.9f, -25, -20.9f}, 1.0 / 512.0, {21, -25, -21}},
    // A long iteration (stride 12.8) with the ball within reach lands the paddle
    // under the ball instead of flinging it far past.
    {"LongIterationDoesNotOvershoot", {3, -10, 4}, {0, -25, 0}, 0.1, {3, -25, 4}},
};
INSTANTIATE_TEST_SUITE_P(, PaddleChase, ::testing::ValuesIn(paddleCases), testing::CaseName{});

TEST_F(SharedStateTest, RisingBallLeavesThePaddleWhereItWas)
{
    Simulation game(exchange);
    exchange.progress = 0.5;
    exchange.logicDeltaTime = 1.0 / 512.0;
    game.direction = glm::normalize(glm::vec3{1, 0.0f, 0});  // y exactly 0 counts as not falling
    game.ball = {5, -10, 0};
    game.paddle = {-3, -25, 0};
    game.step();
    EXPECT_EQ(game.paddle, glm::vec3(-3, -25, 0));
}

TEST_F(SharedStateTest, BounceOffTheFloorMovesButDoesNotPublishThePaddle)
{
    Simulation game(exchange);
    exchange.progress = 0.5;
    exchange.logicDeltaTime = 1.0 / 512.0;
    game.direction = glm::normalize(glm::vec3{1, -1, 0});
    game.ball = {5, -24.0f, 0};  // the move takes it below the touching distance
    game.paddle = {0, -25, 0};
    game.step();
    EXPECT_GT(game.direction.y, 0.0f);
    EXPECT_GT(game.paddle.x, 0.0f) << "the paddle chased while the ball fell";
    EXPECT_EQ(exchange.paddlePosition.load(), paddleStart) << "but a rising ball does not publish it";
}

TEST_F(SharedStateTest, WallThenBrickInOneStepQueueTwoSpawnsWallFirst)
{
    Simulation game(exchange);
    exchange.progress = 0.5;
    exchange.logicDeltaTime = 0.0;  // no motion: the collisions alone act
    // Against wall x = -25 and inside cell (0, 0, 0)'s reach.
    game.ball = {-24.5f, -0.5f, -22.5f};
    game.direction = glm::normalize(glm::vec3{-1, 1, 0});
    game.step();
    ASSERT_EQ(exchange.particleSpawns.size(), 2u);
    EXPECT_EQ(exchange.particleSpawns[0].count, 32);
    EXPECT_EQ(exchange.particleSpawns[1].count, 256);
    EXPECT_EQ(exchange.wallHits[1].size(), 1u);
}

TEST_F(SharedStateTest, WholeSongKeepsTheBallInTheArenaAndTheBookkeepingExact)
{
    // A full three-minute game at 512 steps a second, with the occasional long
    // iteration: the ball stays in (or within one step of) the arena, nothing
    // turns into NaN, and every broken brick appears exactly once.
    Simulation game(exchange);
    const double songLength = 180.0;
    const int steps = static_cast<int>(songLength * 512);
    int broken = 0;
    for (int i = 0; i < steps; ++i) {
        exchange.progress = static_cast<double>(i) / steps;
        if (exchange.progress <= 0.135) {
            continue;
        }
        exchange.logicDeltaTime = (i % 997 == 0) ? 0.02 : 1.0 / 512.0;
        game.step();
        // Walls do not move the ball back: it may overshoot by one step's flight,
        // and a brick may push it by up to its radius.
        const float reach = 25.0f + static_cast<float>(exchange.logicDeltaTime.load()) * game.ballSpeed + ballRadius;
        ASSERT_TRUE(std::isfinite(game.ball.x) && std::isfinite(game.ball.y) && std::isfinite(game.ball.z));
        ASSERT_LE(std::fabs(game.ball.x), reach) << "step " << i;
        ASSERT_LE(std::fabs(game.ball.y), reach) << "step " << i;
        ASSERT_LE(std::fabs(game.ball.z), reach) << "step " << i;
        ASSERT_LE(std::fabs(game.paddle.x), paddleReach);
        ASSERT_LE(std::fabs(game.paddle.z), paddleReach);
        ASSERT_NEAR(glm::length(game.direction), 1.0f, 1e-4f);
        broken = static_cast<int>(exchange.brokenBricks.size());
    }
    int standing = 0;
    for (const std::uint8_t cell : exchange.brickLayout) {
        standing += cell;
    }
    EXPECT_GT(broken, 0);
    EXPECT_EQ(standing + broken, 576);
    std::vector<glm::vec3> unique = exchange.brokenBricks;
    std::sort(unique.begin(), unique.end(),
              [](auto a, auto b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); });
    EXPECT_EQ(std::adjacent_find(unique.begin(), unique.end()), unique.end());
    for (const glm::vec3& centre : exchange.brokenBricks) {
        EXPECT_NE(std::find(exchange.brickPositions.begin(), exchange.brickPositions.end(), centre),
                  exchange.brickPositions.end());
    }
}

// A start or a seek replays the game from the song's start: whatever was
// played before (here, more of the song), the replay lands on the game a
// fresh stepping along the song gives at that position, and leaves nothing
// of the replay in flight. The simulation thread goes on measuring its
// iterations meanwhile (held, it does not step): the replay's steps keep
// their own length.
TEST_F(SharedStateTest, AReplayLandsWhereAFreshSteppingDoes)
{
    constexpr double songLength = 60.0;
    const struct Game {
        std::array<std::uint8_t, brickCellCount> layout;
        std::vector<glm::vec3> broken;
        glm::vec3 ball;
        glm::vec3 paddle;
    } fresh = [this] {
        exchange.simulation = std::make_shared<Simulation>(exchange);
        double position = 0.0;
        while (position < 0.4) {
            stepAlongSong(exchange, position, songLength);
        }
        return Game{exchange.brickLayout, exchange.brokenBricks, exchange.simulation->ball,
                    exchange.simulation->paddle};
    }();
    ASSERT_FALSE(fresh.broken.empty()) << "the game broke bricks by then";

    std::atomic<bool> replayed{false};
    std::thread measuring([&] {
        while (!replayed.load()) {
            exchange.logicDeltaTime.store(0.05);  // what a held loop's slow iteration measures
        }
    });
    for (const double before : {0.7, 0.2}) {  // a seek back and a seek on
        SCOPED_TRACE(before);
        replayGameTo(exchange, before, songLength);
        replayGameTo(exchange, 0.4, songLength);
        EXPECT_EQ(exchange.brickLayout, fresh.layout);
        EXPECT_EQ(exchange.brokenBricks, fresh.broken);
        EXPECT_EQ(exchange.simulation->ball, fresh.ball);
        EXPECT_EQ(exchange.simulation->paddle, fresh.paddle);
        EXPECT_EQ(exchange.progress.load(), 0.4);
        EXPECT_EQ(exchange.brickPositions.size(), 576u)
            << "every brick stands again, until the frame takes the broken ones";
        EXPECT_TRUE(exchange.particleSpawns.empty());
        for (const auto& hits : exchange.wallHits) {
            EXPECT_TRUE(hits.empty());
        }
    }
    replayed = true;
    measuring.join();
}

// Two games in one process, each in an exchange of its own and stepped in
// turn: one played straight along the song, the other played further and then
// replayed back to where the first stands. Played on side by side, they stay
// one game: the ball, the paddle and the standing bricks.
TEST(TwoGames, AReplayedGameStaysTheFreshGameSteppedBesideIt)
{
    constexpr double songLength = 60.0;
    GameExchange fresh;
    GameExchange replayed;
    fresh.simulation = std::make_shared<Simulation>(fresh);
    replayed.simulation = std::make_shared<Simulation>(replayed);
    double freshAt = 0.0;
    double replayedAt = 0.0;
    while (replayedAt < 0.7) {
        stepAlongSong(replayed, replayedAt, songLength);
        if (freshAt < 0.4) {
            stepAlongSong(fresh, freshAt, songLength);
        }
    }
    ASSERT_NE(replayed.simulation->ball, fresh.simulation->ball) << "the games stand apart before the replay";

    replayGameTo(replayed, freshAt, songLength);
    replayedAt = freshAt;
    const glm::vec3 ballAtReplay = fresh.simulation->ball;
    while (freshAt < 0.5) {
        stepAlongSong(fresh, freshAt, songLength);
        stepAlongSong(replayed, replayedAt, songLength);
    }
    removeBrokenBricks(fresh);
    removeBrokenBricks(replayed);

    EXPECT_NE(fresh.simulation->ball, ballAtReplay) << "both games played on";
    EXPECT_EQ(replayed.simulation->ball, fresh.simulation->ball);
    EXPECT_EQ(replayed.simulation->paddle, fresh.simulation->paddle);
    EXPECT_EQ(replayed.ballPosition.load(), fresh.ballPosition.load());
    EXPECT_EQ(replayed.brickLayout, fresh.brickLayout);
    EXPECT_LT(fresh.brickPositions.size(), 576u) << "the game broke bricks by then";
    EXPECT_EQ(replayed.brickPositions, fresh.brickPositions);
}

TEST(SeekTarget, LandsWhereTheKeysSay)
{
    const std::vector<double> shotStarts = {0.0, 0.1, 0.297, 0.745};
    using Kind = SeekRequest::Kind;
    const double last = 1.0 - 1.0 / 180.0;
    const struct {
        double from;
        SeekRequest request;
        double to;
    } cases[] = {
        {0.5, {Kind::By, 9.0}, 0.55},
        {0.5, {Kind::By, -18.0}, 0.4},
        {0.01, {Kind::By, -5.0}, 0.0},
        {0.99, {Kind::By, 5.0}, last},  // a seek never ends the show
        {0.5, {Kind::Start}, 0.0},
        {0.5, {Kind::NextCut}, 0.745},
        {0.2, {Kind::NextCut}, 0.297},
        {0.8, {Kind::NextCut}, last},
        {0.5, {Kind::PreviousCut}, 0.297},   // the start of the shot playing
        {0.2985, {Kind::PreviousCut}, 0.1},  // less than a second into it: the one before
        {0.05, {Kind::PreviousCut}, 0.0},
        {0.297 + 1.5 / 180.0, {Kind::PreviousCut}, 0.297},  // a second and a half in: still its own
        {0.297, {Kind::NextCut}, 0.745},                    // on a cut: the one after it
        // Inside the last second a seek on stays put, never steps back.
        {0.998, {Kind::By, 5.0}, 0.998},
        {0.998, {Kind::NextCut}, 0.998},
        {0.998, {Kind::By, -5.0}, 0.998 - 5.0 / 180.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(seekTarget(c.from, c.request, 180.0, shotStarts), c.to, 1e-12)
            << c.from << " kind " << static_cast<int>(c.request.kind) << " by " << c.request.seconds;
    }
}

// Each seek key acts on the song position it was pressed at, however late the
// seeks are made, and a later key of the same poll on where the one before
// landed: a Page Down pressed just before a cut lands on that cut, and two
// land two shots on.
TEST(SeekLandings, EachKeyActsWhereTheShowWasWhenItWasPressed)
{
    const std::vector<double> shotStarts = {0.0, 0.1, 0.297, 0.745};
    using Kind = SeekRequest::Kind;
    const SeekRequest next{Kind::NextCut};
    const SeekRequest back{Kind::PreviousCut};
    const SeekRequest on5{Kind::By, 5.0};
    const struct {
        const char* name;
        std::vector<PressedSeek> pressed;
        std::vector<double> landings;
    } cases[] = {
        {"a Page Down just before a cut", {{next, 0.2965}}, {0.297}},
        {"two Page Downs at once", {{next, 0.2965}, {next, 0.2965}}, {0.297, 0.745}},
        {"Page Down then Page Up at once", {{next, 0.2}, {back, 0.2}}, {0.297, 0.1}},
        {"two 5 s seeks at once", {{on5, 0.5}, {on5, 0.5}}, {0.5 + 5.0 / 180.0, 0.5 + 10.0 / 180.0}},
        // Pressed in frames apart (the second half a second of song later),
        // taken together: the song played on from the first landing.
        {"frames apart", {{on5, 0.5}, {on5, 0.5 + 0.5 / 180.0}}, {0.5 + 5.0 / 180.0, 0.5 + 10.5 / 180.0}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        const std::vector<double> landed = seekLandings(c.pressed, 180.0, shotStarts);
        ASSERT_EQ(landed.size(), c.landings.size()) << c.name;
        for (std::size_t k = 0; k < landed.size(); ++k) {
            EXPECT_NEAR(landed[k], c.landings[k], 1e-12) << c.name << ", key " << k;
        }
    }
}

}  // namespace
}  // namespace velmora
