// What the song does to the scene as a viewer sees it, update by update: each
// staged moment fires once, on the update that crosses it and not a beat
// before or after, at any frame rate; the spot lights and the fountains point
// where the show needs them; the bricks and the ball appear at their moments.
#include "frame/SceneAnimation.h"
#include "CaseName.h"
#include "core/Arena.h"
#include "core/Timeline.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace velmora {
namespace {

using testing::PrintTo;

// The demo's song: 180 s at 133 1/3 beats a minute, so one beat is 0.45 s.
constexpr double songSeconds = 180.0;
constexpr double beat = 0.45 / songSeconds;

// The song's staged moments as the show is written: the drops and accents
// that burst the fountains. Updates that cross none fire none.
struct Cue {
    const char* name;
    double at;
    int bursts;
};
const Cue cues[] = {
    {"FirstDrop", 0.297, 1}, {"FirstAccent", 0.375, 1},  {"Breakdown", 0.44, 0},
    {"BigDrop", 0.745, 1},   {"SecondAccent", 0.825, 1}, {"Finale", 0.97, 0},
};

// Whether the spot lights shine at song position p: from the first drop to
// the breakdown, and from the big drop to the finale blinking, on for the
// second half of every 0.0004 of the song.
bool lightsShineAt(double p)
{
    if (p > 0.297 && p < 0.44) {
        return true;
    }
    if (p > 0.745 && p < 0.97) {
        return std::fmod(p, 0.0004) >= 0.0002;
    }
    return false;
}

class CueTiming : public ::testing::TestWithParam<Cue> {};

// Stepping through two beats either side of a cue in 1/64 of a beat, the cue
// fires on the one update that crosses it, and the lights follow the song
// step by step: a cue moved by a beat either way fails here.
TEST_P(CueTiming, FiresOnTheUpdateThatCrossesItsMomentNotABeatEarlyOrLate)
{
    const Cue& cue = GetParam();
    SceneAnimation scene;
    const double from = cue.at - 2.0 * beat;
    scene.advance(from);  // the earlier moments fire here
    int firedAt = -1;
    for (int i = 1; i <= 256; ++i) {
        // Half a step off the grid, so that no update lands on the cue itself.
        const double current = from + (i - 0.5) * beat / 64.0;
        const int bursts = scene.advance(current);
        if (bursts != 0) {
            EXPECT_EQ(bursts, cue.bursts) << "at " << current;
            EXPECT_EQ(firedAt, -1) << "a second burst at " << current;
            firedAt = i;
        }
        EXPECT_EQ(scene.spotLightsOn(), lightsShineAt(current)) << "at " << current << " for a cue at " << cue.at;
    }
    EXPECT_EQ(firedAt, cue.bursts != 0 ? 129 : -1) << "the cue fires on the first update past its moment";
}
INSTANTIATE_TEST_SUITE_P(, CueTiming, ::testing::ValuesIn(cues), testing::CaseName{});

struct FrameRate {
    const char* name;
    double fps;
};

class WholeSong : public ::testing::TestWithParam<FrameRate> {};

// A slideshow and a fast machine see the same show: four fountain bursts in
// all, each on the first frame past its moment, none repeated on later frames.
// At 30 and 60 frames a second of a 180 s song some frames land exactly on a
// moment (frame 8046 of 60 on the big drop): the next frame fires it.
TEST_P(WholeSong, EachMomentFiresOnceWhateverTheFrameRate)
{
    SceneAnimation scene;
    int total = 0;
    double previous = 0.0;
    for (long frame = 1;; ++frame) {
        // Frame i at i / fps seconds, as the capture places its frames.
        const double current = std::min(1.0, static_cast<double>(frame) / GetParam().fps / songSeconds);
        int due = 0;
        for (const Cue& cue : cues) {
            if (previous <= cue.at && current > cue.at) {
                due += cue.bursts;
            }
        }
        const int bursts = scene.advance(current);
        ASSERT_EQ(bursts, due) << "from " << previous << " to " << current;
        total += bursts;
        previous = current;
        if (current >= 1.0) {
            break;
        }
    }
    EXPECT_EQ(total, 4);
    EXPECT_FALSE(scene.spotLightsOn()) << "dark after the finale";
}
const FrameRate frameRates[] = {{"OneFrameASecond", 1.0},
                                {"SoftwareRenderer", 2.5},
                                {"Thirty", 30.0},
                                {"Sixty", 60.0},
                                {"HundredFortyFour", 144.0}};
INSTANTIATE_TEST_SUITE_P(, WholeSong, ::testing::ValuesIn(frameRates), testing::CaseName{});

// The four spot lights stand on the arena's upper edges, one an edge, and
// shine outwards and down over the landscape all song long, red, green, blue
// and cyan: none points up, into the arena or along another's edge.
TEST(SceneLights, SpotLightsShineOutAndDownFromTheUpperEdgesAllSong)
{
    SceneAnimation scene;
    const glm::vec3 colours[spotLightCount] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}};
    for (int i = 0; i <= 1000; ++i) {
        const double p = i / 1000.0;
        scene.advance(p);
        for (int l = 0; l < spotLightCount; ++l) {
            const SpotLight& light = scene.spotLights()[static_cast<std::size_t>(l)];
            SCOPED_TRACE("light " + std::to_string(l) + " at " + std::to_string(p));
            EXPECT_EQ(light.position.y, arenaHalfSide) << "on the upper edge";
            const glm::vec2 outwards{light.position.x, light.position.z};
            EXPECT_EQ(glm::length(outwards), arenaHalfSide) << "in the middle of an edge";
            const glm::vec3 axis = glm::normalize(light.direction);
            EXPECT_LT(axis.y, -0.5f) << "shines down";
            const glm::vec2 across{axis.x, axis.z};
            EXPECT_GT(glm::dot(across, glm::normalize(outwards)), 0.15f) << "shines outwards";
            EXPECT_NEAR(across.x * outwards.y - across.y * outwards.x, 0.0f, 1e-4f) << "straight off its edge";
            EXPECT_EQ(light.diffuse, colours[l]);
        }
    }
    for (int a = 0; a < spotLightCount; ++a) {
        for (int b = a + 1; b < spotLightCount; ++b) {
            EXPECT_NE(scene.spotLights()[static_cast<std::size_t>(a)].position,
                      scene.spotLights()[static_cast<std::size_t>(b)].position);
        }
    }
}

// Over the song the sun goes round the arena twice, always 500 units out and
// looking at its centre, and the beams sway from a steep drop to a wide reach.
TEST(SceneLights, TheSunCirclesTwiceAndTheBeamsSwayAllSong)
{
    SceneAnimation scene;
    int horizonCrossings = 0;
    float previousHeight = 0.0f;
    float steepest = 1e9f;
    float widest = 0.0f;
    for (int i = 0; i <= 20000; ++i) {
        const double p = i / 20000.0;
        scene.advance(p);
        const DirectionalLight& sun = scene.sun();
        ASSERT_NEAR(glm::length(sun.position), 500.0f, 1e-2f) << "at " << p;
        const glm::vec4 centre = sun.lightView * glm::vec4(0, 0, 0, 1);
        ASSERT_NEAR(glm::length(glm::vec2(centre)), 0.0f, 1e-2f) << "the sun looks past the arena at " << p;
        ASSERT_GT(glm::dot(sun.direction, -sun.position), 0.0f) << "the light shines towards the arena at " << p;
        if (i > 0 && (previousHeight < 0.0f) != (sun.position.y < 0.0f)) {
            ++horizonCrossings;
        }
        previousHeight = sun.position.y;
        const SpotLight& beam = scene.spotLights()[0];
        const float reach = glm::length(glm::vec2(beam.direction.x, beam.direction.z)) / -beam.direction.y;
        steepest = std::min(steepest, reach);
        widest = std::max(widest, reach);
    }
    EXPECT_EQ(horizonCrossings, 4) << "two full turns: up and down twice";
    EXPECT_LT(steepest, 0.3f);
    EXPECT_GT(widest, 1.1f);
}

// The fountains rise outside the arena's four vertical edges, from floor
// height, up and away from it, bright enough to glow.
TEST(SceneLights, FountainsRiseUpAndAwayFromTheArenaAtItsFourEdges)
{
    std::vector<glm::vec2> corners;
    for (const Fountain& fountain : fountains) {
        SCOPED_TRACE("fountain at " + std::to_string(fountain.position.x) + ", " + std::to_string(fountain.position.z));
        EXPECT_EQ(fountain.position.y, -arenaHalfSide) << "at floor height";
        EXPECT_GT(std::fabs(fountain.position.x), arenaHalfSide) << "outside the arena";
        EXPECT_GT(std::fabs(fountain.position.z), arenaHalfSide) << "outside the arena";
        EXPECT_GT(fountain.velocityOffset.y, 0.0f) << "rises";
        EXPECT_GT(fountain.velocityOffset.x * fountain.position.x, 0.0f) << "leans away from the arena";
        EXPECT_GT(fountain.velocityOffset.z * fountain.position.z, 0.0f) << "leans away from the arena";
        EXPECT_GT(fountain.velocityOffset.y, 5.0f * std::fabs(fountain.velocityOffset.x)) << "mostly upwards";
        corners.emplace_back(std::copysign(1.0f, fountain.position.x), std::copysign(1.0f, fountain.position.z));
    }
    for (std::size_t a = 0; a < corners.size(); ++a) {
        for (std::size_t b = a + 1; b < corners.size(); ++b) {
            EXPECT_NE(corners[a], corners[b]) << "one fountain an edge";
        }
    }
    EXPECT_GT(std::min({fountainColour.r, fountainColour.g, fountainColour.b}), 1.0f) << "glows through the bloom";
}

// The bricks rain in at 11 % of the song; the ball and the paddle come at
// 13.5 %, after them, and not before.
TEST(SceneVisibility, TheBallAppearsAfterTheBricksAtItsMomentAndNotBefore)
{
    struct Moment {
        double p;
        bool bricks;
        bool ball;
    };
    for (const Moment& m : {Moment{0.0, false, false}, Moment{0.1095, false, false}, Moment{0.1105, true, false},
                            Moment{0.134, true, false}, Moment{0.1345, true, false}, Moment{0.1355, true, true},
                            Moment{0.5, true, true}, Moment{1.0, true, true}}) {
        EXPECT_EQ(bricksVisible(m.p), m.bricks) << "bricks at " << m.p;
        EXPECT_EQ(ballAndPaddleVisible(m.p), m.ball) << "ball at " << m.p;
    }
}

}  // namespace
}  // namespace velmora
