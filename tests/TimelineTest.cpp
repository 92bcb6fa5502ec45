// The song's scripted events, the light animation, and the render side's brick
// removal bookkeeping.
#include "core/Timeline.h"
#include "CaseName.h"
#include "SimulationFixture.h"
#include "core/Lights.h"
#include "frame/BrickRemoval.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace velmora {
namespace {

using testing::PrintTo;
using testing::SharedStateTest;

struct TimelineCase {
    const char* name;
    double previous;
    double current;
    bool lightsBefore;
    bool lightsAfter;
    int bursts;
};

class TimelineRules : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(TimelineRules, FireOnTheUpdateThatStraddlesTheirMoment)
{
    const TimelineCase& c = GetParam();
    const TimelineStep step = runTimeline(c.previous, c.current, c.lightsBefore);
    EXPECT_EQ(step.spotLightsOn, c.lightsAfter);
    EXPECT_EQ(step.fountainBursts, c.bursts);
}

const TimelineCase timelineCases[] = {
    {"FirstUpdateFiresNothing", 0.0f, 0.00001, false, false, 0},
    {"FirstDropLightsAndBurst", 0.296f, 0.2971, false, true, 1},
    {"ExactlyOnTheMomentFiresNothing", 0.296f, 0.297, false, false, 0},
    // The update after one that landed exactly on a moment fires it, whichever
    // way the moment would round in single precision (0.297 down; 0.745 and
    // 0.97 up, where a narrowed previous position lost the big drop's burst
    // and left the lights on after the finale).
    {"AfterLandingOnTheFirstDropItFires", 0.297, 0.2971, false, true, 1},
    {"AfterLandingOnTheBigDropItFires", 0.745, 0.7451, false, true, 1},
    {"AfterLandingOnTheFinaleItDarkens", 0.97, 0.9701, true, false, 0},
    {"StallOverTwoMomentsFiresBothBursts", 0.29f, 0.40, false, true, 2},
    {"AccentBurstOnly", 0.37f, 0.376, true, true, 1},
    {"BreakdownDarkens", 0.439f, 0.4401, true, false, 0},
    {"StallOverTheBreakdown", 0.29f, 0.45, false, false, 2},
    {"BigDropStartsBlinkingAtOnce", 0.7449f, 0.74502, false, true, 1},
    {"BlinkOffAt7452", 0.7451f, 0.7452, true, false, 0},
    {"BlinkOnAt7454", 0.7453f, 0.7454, false, true, 0},
    {"SecondAccentDuringABlinkOn", 0.8249f, 0.8251, false, true, 1},
    {"LightsOutAt97", 0.9699f, 0.9701, true, false, 0},
    {"NothingAfter97", 0.98f, 0.985, false, false, 0},
    {"EndOfSong", 0.99f, 1.0, false, false, 0},
};
INSTANTIATE_TEST_SUITE_P(, TimelineRules, ::testing::ValuesIn(timelineCases), testing::CaseName{});

TEST(BrickLevel, CountsFourHundredFiftiethsOfTheSongFromTheBricksArrival)
{
    for (const auto& [song, level] : {std::pair{0.05, 0}, std::pair{0.11, 0}, std::pair{0.12, 4}, std::pair{0.134, 10},
                                      std::pair{0.2, 40}, std::pair{0.5, 175}, std::pair{1.0, 400}}) {
        EXPECT_EQ(brickLevel(song), level) << "at " << song;
    }
}

TEST(SunAnimation, CirclesTheXAxisAt500Units)
{
    DirectionalLight sun;
    EXPECT_EQ(sun.position, glm::vec3(0.0f, 0.0f, -500.0f));
    EXPECT_NEAR(sun.lightProjection[2][2], -0.000200002f, 1e-9f);
    EXPECT_NEAR(sun.lightProjection[3][2], -1.00002f, 1e-6f);
    for (const double p : {0.0, 0.05, 0.25, 0.5, 0.77, 1.0}) {
        animateSun(sun, p);
        const float a = static_cast<float>(p) * 730.0f * 0.017453292f;
        EXPECT_NEAR(sun.direction.y, -0.5f * std::sin(a), 1e-6f) << p;
        EXPECT_NEAR(sun.direction.z, 0.5f * std::cos(a), 1e-6f) << p;
        EXPECT_EQ(sun.position, sun.direction * -1000.0f);
        // The view maps the arena's centre onto the light's axis, 500 ahead.
        const glm::vec4 centre = sun.lightView * glm::vec4(0, 0, 0, 1);
        EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
        EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
        EXPECT_NEAR(centre.z, -500.0f, 1e-2f);
    }
}

TEST(SunAnimation, OverheadSunStillHasAValidView)
{
    // Straight above or below the centre the usual up vector is parallel to the
    // view: the matrix must stay finite and still look at the centre.
    for (const glm::vec3& position : {glm::vec3(0, 500, 0), glm::vec3(0, -500, 0)}) {
        const glm::mat4 view = sunView(position);
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                ASSERT_TRUE(std::isfinite(view[c][r])) << c << "," << r;
            }
        }
        const glm::vec4 centre = view * glm::vec4(0, 0, 0, 1);
        EXPECT_NEAR(centre.z, -500.0f, 1e-3f);
    }
    DirectionalLight sun;
    animateSun(sun, 90.0 / 730.0);  // the angle 90 degrees
    EXPECT_TRUE(std::isfinite(sun.lightView[0][0]) && std::isfinite(sun.lightView[2][2]));
}

TEST(SpotLightAnimation, BeamsSwaySidewaysKeepingTheirDrop)
{
    const std::array<SpotLight, 4> lights = makeSpotLights();
    EXPECT_NEAR(std::cos(lights[0].cutOff * 0.017453292f), 0.9962f, 1e-4f);
    EXPECT_NEAR(std::cos(lights[3].outerCutOff * 0.017453292f), 0.8660f, 1e-4f);
    for (SpotLight light : lights) {
        // Coloured light alone: the lit shader leaves out terms that are black.
        EXPECT_EQ(light.ambient, glm::vec3(0.0f));
        EXPECT_EQ(light.specular, glm::vec3(0.0f));
        animateSpotLight(light, 0.0);  // k = 1.2
        EXPECT_NEAR(light.direction.x, 1.2f * light.baseDirection.x, 1e-6f);
        EXPECT_EQ(light.direction.y, light.baseDirection.y);
        EXPECT_NEAR(light.direction.z, 1.2f * light.baseDirection.z, 1e-6f);
        animateSpotLight(light, 0.01);  // half a sway: k = 0.2
        EXPECT_NEAR(light.direction.x, 0.2f * light.baseDirection.x, 1e-4f);
        EXPECT_NEAR(light.direction.z, 0.2f * light.baseDirection.z, 1e-4f);
    }
}

TEST_F(SharedStateTest, BrickRemovalTakesEveryBrokenBrickInOnePass)
{
    exchange.brickPositions = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}};
    EXPECT_FALSE(removeBrokenBricks(exchange)) << "nothing broken: nothing to do";
    EXPECT_EQ(exchange.brickPositions.size(), 5u);

    exchange.brokenBricks = {{4, 4, 4}, {1, 1, 1}, {5, 5, 5}};
    exchange.bricksChanged = true;
    EXPECT_TRUE(removeBrokenBricks(exchange));
    EXPECT_EQ(exchange.brickPositions, (std::vector<glm::vec3>{{2, 2, 2}, {3, 3, 3}}));
    EXPECT_TRUE(exchange.brokenBricks.empty());
    EXPECT_FALSE(exchange.bricksChanged);
    EXPECT_FALSE(removeBrokenBricks(exchange)) << "one pass per break";

    // Flag set but the entries already taken: a harmless pass that removes nothing.
    exchange.bricksChanged = true;
    EXPECT_TRUE(removeBrokenBricks(exchange));
    EXPECT_EQ(exchange.brickPositions.size(), 2u);

    exchange.brokenBricks = {{2, 2, 2}, {3, 3, 3}};
    exchange.bricksChanged = true;
    EXPECT_TRUE(removeBrokenBricks(exchange));
    EXPECT_TRUE(exchange.brickPositions.empty()) << "the last bricks leave an empty field";
}

TEST_F(SharedStateTest, EveryBrickTheGameBreaksLeavesTheField)
{
    // The simulation's broken centres match the laid-out ones bit for bit.
    Simulation game(exchange);
    exchange.progress = 0.6;
    exchange.logicDeltaTime = 1.0 / 512.0;
    game.ball = {-12.0f, 6.0f, -12.0f};
    for (int i = 0; i < 20000; ++i) {
        game.step();
        if (i % 64 == 0) {
            removeBrokenBricks(exchange);
        }
    }
    removeBrokenBricks(exchange);
    int standing = 0;
    for (const std::uint8_t cell : exchange.brickLayout) {
        standing += cell;
    }
    EXPECT_LT(standing, 576);
    EXPECT_EQ(static_cast<int>(exchange.brickPositions.size()), standing);
}

}  // namespace
}  // namespace velmora
