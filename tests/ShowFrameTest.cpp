// The show stepped without a window, as the render thread steps it: what each
// update hands the frame (the camera, the fade, the lights, the game, the
// ripples, what is visible) and the particle systems it starts, each once.
#include "SimulationFixture.h"
#include "camera/AutomaticCamera.h"
#include "common/SongDriver.h"
#include "core/Timeline.h"
#include "frame/LeadIn.h"
#include "frame/Show.h"
#include "simulation/Simulation.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace velmora {
namespace {

using testing::SharedStateTest;

class ShowFrame : public SharedStateTest {
protected:
    ShowFrame() : show(automaticCamera(), exchange) {}

    static Settings automaticCamera()
    {
        Settings chosen;
        chosen.cameraMode = "auto";
        return chosen;
    }

    // One render update at song position p, as the render thread makes it.
    const FrameInputs& update(Show& shown, double p, const MovementKeys& keys = {}, bool paused = false)
    {
        exchange.progress = p;
        shown.update(ShowStep{.songPosition = p,
                              .clockTime = p * 180.0,
                              .deltaTime = 0.02,
                              .keys = keys,
                              .paused = paused,
                              .width = 800,
                              .height = 600});
        return shown.frame();
    }
    const FrameInputs& update(double p) { return update(show, p); }

    Show show;  // no frame: its logic only
};

TEST_F(ShowFrame, CarriesTheCameraTheFadeTheLightsAndTheGameOfItsUpdate)
{
    exchange.brickPositions = {{-22.5f, 1.25f, -22.5f}, {-17.5f, 1.25f, -22.5f}, {-12.5f, 1.25f, -22.5f}};
    exchange.brokenBricks = {{-17.5f, 1.25f, -22.5f}};
    exchange.bricksChanged = true;
    exchange.ballPosition.store({3.0f, -4.0f, 5.0f});
    exchange.paddlePosition.store({-6.0f, -25.0f, 7.0f});
    exchange.wallHits[2].push_back({0.25f, 0.75f, 1.6f});  // a hit 0.2 s before the update's clock

    const FrameInputs early = update(0.01);
    EXPECT_NEAR(early.grayness, 0.5f, 1e-3f) << "halfway out of the opening gray";
    EXPECT_EQ(early.brickCount, 2) << "the broken brick is gone from the frame";
    EXPECT_EQ(early.ballPosition, glm::vec3(3.0f, -4.0f, 5.0f));
    EXPECT_EQ(early.paddlePosition, glm::vec3(-6.0f, -25.0f, 7.0f));
    EXPECT_EQ(early.cameraPosition, show.camera().position);
    EXPECT_EQ(early.view, show.camera().viewMatrix());
    EXPECT_NEAR(early.projection[1][1] / early.projection[0][0], 800.0f / 600.0f, 1e-5f) << "the window's shape";
    EXPECT_FALSE(early.spotLightsOn);
    EXPECT_FALSE(early.bricksVisible);
    EXPECT_FALSE(early.ballAndPaddleVisible);
    ASSERT_EQ(early.wallRipples[2].size(), 1u);
    EXPECT_NEAR(glm::length(early.wallRipples[2][0] - glm::vec3(0.25f, 0.75f, 0.2f)), 0.0f, 1e-5f)
        << "the ripple where the wall was hit, 0.2 s old";
    EXPECT_EQ(early.width, 800);
    EXPECT_EQ(early.height, 600);

    const FrameInputs drop = update(0.3);
    EXPECT_EQ(drop.grayness, 0.0f) << "the picture is back just after the cut";
    EXPECT_TRUE(drop.spotLightsOn) << "the first drop lights the spot lights";
    EXPECT_TRUE(drop.bricksVisible);
    EXPECT_TRUE(drop.ballAndPaddleVisible);
    EXPECT_EQ(drop.cameraPosition, show.camera().position);
    EXPECT_GT(glm::length(drop.cameraPosition - early.cameraPosition), 1.0f) << "the camera flies";
    EXPECT_GT(glm::length(drop.sun.position - early.sun.position), 1.0f) << "the sun moves";
    EXPECT_EQ(drop.songPosition, 0.3);
    EXPECT_EQ(drop.brickLevel, brickLevel(0.3));
}

TEST_F(ShowFrame, TheFreeCameraFliesByTheKeysOfEachUpdate)
{
    Show free{Settings{}, exchange};  // the free camera, the default
    const glm::vec3 start = free.camera().position;
    update(free, 0.2, {.forward = true});
    EXPECT_NEAR(glm::length(free.frame().cameraPosition - start), 1.0f, 1e-4f) << "50 units a second for 0.02 s";
    update(free, 0.21);
    EXPECT_NEAR(glm::length(free.frame().cameraPosition - start), 1.0f, 1e-4f) << "no key, no move";
    EXPECT_EQ(free.frame().grayness, 0.0f) << "the free camera never fades";
}

TEST_F(ShowFrame, StartsEveryBurstOnceOnTheUpdateThatBringsIt)
{
    exchange.particleSpawns.push_back({{1.0f, 2.0f, 3.0f}, brickHitParticleCount, brickHitParticleColour});
    update(0.29);
    ASSERT_EQ(show.newParticles().size(), 1u) << "the brick's burst";
    EXPECT_EQ(show.newParticles()[0].mode, burstMode);
    EXPECT_EQ(show.newParticles()[0].position, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(show.newParticles()[0].count, static_cast<std::uint32_t>(brickHitParticleCount));
    update(0.295);
    EXPECT_TRUE(show.newParticles().empty()) << "a request starts one system, once";

    update(0.2971);
    ASSERT_EQ(show.newParticles().size(), fountains.size()) << "the first drop's fountains";
    for (const ParticleRequest& fountain : show.newParticles()) {
        EXPECT_EQ(fountain.mode, fountainMode);
    }
    for (const double p : {0.2975, 0.31, 0.36}) {
        update(p);
        EXPECT_TRUE(show.newParticles().empty()) << "the fountains again at " << p;
    }
}

// Paused, the song position stands: the scripted camera, the fade and the
// lights hold, nothing new starts, and the free camera still flies.
TEST_F(ShowFrame, PausedUpdatesHoldThePictureAndTheFreeCameraFlies)
{
    const FrameInputs before = update(0.2971);  // the first drop's fountains start
    for (int frame = 0; frame < 3; ++frame) {
        const FrameInputs& held = update(show, 0.2971, {}, true);
        EXPECT_EQ(held.view, before.view);
        EXPECT_EQ(held.grayness, before.grayness);
        EXPECT_EQ(held.sun.position, before.sun.position);
        EXPECT_TRUE(show.newParticles().empty()) << "nothing starts twice";
    }
    Show free{Settings{}, exchange};
    const glm::vec3 start = free.camera().position;
    update(free, 0.2, {.forward = true}, true);
    EXPECT_NEAR(glm::length(free.frame().cameraPosition - start), 1.0f, 1e-4f) << "flying while paused";
}

// A show that starts part-way through the song stands where the song has it,
// without the fountains of the song before.
TEST_F(ShowFrame, AShowStartedPartWayFiresNothingOfTheSongBefore)
{
    show.jumpTo(0.3, 0.3 * 180.0);
    const FrameInputs& started = update(0.3001);
    EXPECT_TRUE(show.newParticles().empty()) << "the first drop's fountains are over";
    EXPECT_TRUE(started.spotLightsOn) << "the first drop lit the spot lights";
    EXPECT_EQ(started.brickLevel, brickLevel(0.3001));
}

// After a seek, back or on, across cuts and into a fade, the scripted camera
// stands where an uninterrupted flight has it, and the fade is the same.
TEST_F(ShowFrame, ASeekLandsTheCameraWhereTheUninterruptedFlightIs)
{
    const struct {
        double from;
        double to;
    } seeks[] = {{0.2, 0.5}, {0.8, 0.3}, {0.7, 0.746}, {0.5, 0.2965}, {0.9, 0.0}};
    for (const auto& seek : seeks) {
        SCOPED_TRACE(std::to_string(seek.from) + " to " + std::to_string(seek.to));
        // The uninterrupted flight, one update each 1/64 s of a 180 s song.
        Show flown{automaticCamera(), exchange};
        for (double p = 0.0; p < seek.to; p += 1.0 / (64.0 * 180.0)) {
            update(flown, p);
        }
        const FrameInputs there = update(flown, seek.to);

        Show jumped{automaticCamera(), exchange};
        update(jumped, seek.from);
        jumped.jumpTo(seek.to, seek.to * 180.0);
        const FrameInputs landed = update(jumped, seek.to);
        EXPECT_LT(glm::length(landed.cameraPosition - there.cameraPosition), 1e-3f);
        const glm::vec3 forward = glm::normalize(glm::vec3(glm::inverse(landed.view) * glm::vec4(0, 0, -1, 0)));
        const glm::vec3 wanted = glm::normalize(glm::vec3(glm::inverse(there.view) * glm::vec4(0, 0, -1, 0)));
        EXPECT_LT(glm::degrees(std::acos(std::min(1.0f, glm::dot(forward, wanted)))), 0.5f);
        EXPECT_NEAR(landed.grayness, there.grayness, 1e-6f);
        EXPECT_EQ(landed.spotLightsOn, there.spotLightsOn);
    }
}

// A start or a seek part-way is led in: its first frame is the one an
// uninterrupted run (the stills' stepping) has at the same moment, with the
// same game, camera and fade, the same ripples on the walls as old as they
// are there, and it lands on the same grid point. Near the song's start, just
// after the big drop, deep in the song and past its last grid point.
TEST_F(ShowFrame, ALeadInLandsOnTheFrameAnUninterruptedRunHasThere)
{
    constexpr double songLength = 180.0;
    for (const double target : {0.02, 0.3001, 0.7449, 0.75, 0.9, 0.99999}) {
        SCOPED_TRACE("at " + std::to_string(target));
        GameExchange run;
        installSongClock(run.clock);
        run.simulation = std::make_shared<Simulation>(run);
        Show flown{automaticCamera(), run};
        SongDriver driver(run, flown, songLength, 800, 600);
        driver.advanceTo(target);
        const FrameInputs there = flown.frame();

        GameExchange led;
        led.clock.setSource([] { return 1000.0; });  // the live clock, far from the song's seconds
        led.simulation = std::make_shared<Simulation>(led);
        led.gameHeld = false;
        Show ledIn{automaticCamera(), led};
        const double reached = leadShowTo(led, ledIn, target, songLength, LeadInSize{800, 600});
        EXPECT_EQ(reached, driver.position());
        EXPECT_EQ(led.progress.load(), reached);
        EXPECT_FALSE(led.gameHeld.load()) << "the game's hold is as it was";
        // The caller's first frame, on the live clock.
        ledIn.update(ShowStep{.songPosition = reached,
                              .clockTime = 1000.0,
                              .deltaTime = 0.0,
                              .keys = {},
                              .paused = false,
                              .width = 800,
                              .height = 600});
        const FrameInputs& landed = ledIn.frame();
        EXPECT_LT(glm::length(landed.cameraPosition - there.cameraPosition), 1e-3f);
        EXPECT_NEAR(landed.grayness, there.grayness, 1e-6f);
        EXPECT_EQ(landed.ballPosition, there.ballPosition);
        EXPECT_EQ(landed.paddlePosition, there.paddlePosition);
        EXPECT_EQ(landed.brickCount, there.brickCount);
        for (std::size_t wall = 0; wall < there.wallRipples.size(); ++wall) {
            ASSERT_EQ(landed.wallRipples[wall].size(), there.wallRipples[wall].size()) << "wall " << wall;
            for (std::size_t k = 0; k < there.wallRipples[wall].size(); ++k) {
                const glm::vec3 a = landed.wallRipples[wall][k];
                const glm::vec3 b = there.wallRipples[wall][k];
                EXPECT_EQ(glm::vec2(a), glm::vec2(b)) << "wall " << wall << ", ripple " << k;
                // The stills' clock moves on the 1/64 s grid, a run's with every step.
                EXPECT_NEAR(a.z, b.z, 1.0 / 64.0 + 1e-4) << "wall " << wall << ", ripple " << k << "'s age";
            }
        }
    }
}

// The largest difference between two views' entries.
float viewDifference(const glm::mat4& a, const glm::mat4& b)
{
    float worst = 0.0f;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            worst = std::max(worst, std::fabs(a[column][row] - b[column][row]));
        }
    }
    return worst;
}

// F flies from here: the free camera's first frame is the script's last (in a
// fade as well), it stays put while the song plays on, a seek leaves it where
// it is, and F again is the script where the song is.
TEST_F(ShowFrame, TheFreeCameraFliesFromTheScriptsViewAndBack)
{
    Show script{automaticCamera(), exchange};  // never leaves the script
    for (const double p : {0.5, 0.74}) {       // in a shot, and in the fade before the big drop
        SCOPED_TRACE("at " + std::to_string(p));
        update(show, p - 0.001);
        update(script, p - 0.001);
        const FrameInputs before = update(show, p);
        update(script, p);
        ASSERT_TRUE(show.toggleFreeCamera(p));
        EXPECT_TRUE(show.flyingFree());
        const FrameInputs& taken = update(show, p, {}, true);
        EXPECT_LT(viewDifference(taken.view, before.view), 1e-3f);
        EXPECT_EQ(taken.cameraPosition, before.cameraPosition);
        EXPECT_EQ(taken.grayness, before.grayness) << "the song's fade goes on";

        const FrameInputs& played = update(show, p + 0.002);
        EXPECT_EQ(played.view, taken.view) << "no key, no move, whatever the song does";
        EXPECT_GT(glm::length(update(script, p + 0.002).cameraPosition - played.cameraPosition), 0.1f);
        show.jumpTo(p + 0.004, 0.0);
        EXPECT_EQ(update(show, p + 0.004).view, taken.view) << "a seek moves the song, not the free camera";
        update(script, p + 0.004);

        EXPECT_FALSE(show.toggleFreeCamera(p + 0.004));
        EXPECT_FALSE(show.flyingFree());
        const FrameInputs& back = update(show, p + 0.004);
        EXPECT_LT(viewDifference(back.view, script.frame().view), 1e-3f) << "the script where the song is";
        EXPECT_EQ(back.cameraPosition, script.frame().cameraPosition);
    }
}

// From a free start (mode = free), F brings the script where the song is;
// and F right after a seek takes the script's view at the seek's landing, not
// at the flight's start.
TEST_F(ShowFrame, TheScriptTakesOverAFreeStartAndASeekBeforeTheKey)
{
    Show free{Settings{}, exchange};
    update(free, 0.3);
    EXPECT_FALSE(free.toggleFreeCamera(0.3));
    Show script{automaticCamera(), exchange};
    const FrameInputs scripted = update(script, 0.3);
    const FrameInputs& taken = update(free, 0.3);
    EXPECT_LT(viewDifference(taken.view, scripted.view), 1e-3f);
    EXPECT_EQ(taken.cameraPosition, scripted.cameraPosition);

    script.jumpTo(0.745, 0.0);
    ASSERT_TRUE(script.toggleFreeCamera(0.745));
    Show landed{automaticCamera(), exchange};
    EXPECT_LT(glm::length(update(script, 0.745).cameraPosition - update(landed, 0.745).cameraPosition), 1e-3f);
}

}  // namespace
}  // namespace velmora
