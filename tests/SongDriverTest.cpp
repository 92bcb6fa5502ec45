// The off-line tools' stepping, shared by the stills renderer and the video
// capture, checked against what they do not compute themselves: a plain
// replay of the game to the same song time, the fixed grid of the show's
// updates, and each captured frame's own moment. The tools' own tests compare
// their output with each other's, so a fault in this shared path would cancel
// out there; here it fails.
#include "common/SongDriver.h"
#include "SimulationFixture.h"
#include "capture/FramePlan.h"
#include "core/Settings.h"

#include <cmath>
#include <optional>
#include <vector>

namespace velmora {
namespace {

using testing::SharedStateTest;

constexpr double songLength = 180.0;
constexpr double gameStep = 1.0 / 512.0;   // seconds of song one game step covers
constexpr double stillsGrid = 1.0 / 64.0;  // seconds of song between two stills updates

// The game as a plain loop plays it: from the song's start, a step every
// 1/512 s of song, the game moving only from the ball's moment (13.5 % of the
// song) to the song's end, in a game of its own. Returns the ball after
// `steps` steps.
glm::vec3 replayBall(long steps)
{
    GameExchange exchange;
    Simulation game(exchange);
    exchange.logicDeltaTime = gameStep;
    double position = 0.0;
    for (long i = 0; i < steps; ++i) {
        position += gameStep / songLength;
        exchange.progress = position;
        if (position > 0.135 && position < 1.0) {
            game.step();
        }
    }
    return game.ball;
}

void expectSamePlace(const glm::vec3& actual, const glm::vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

class OfflineDriver : public SharedStateTest {
protected:
    void SetUp() override
    {
        SharedStateTest::SetUp();
        installSongClock(exchange.clock);
        exchange.simulation = std::make_shared<Simulation>(exchange);
        Settings chosen;
        chosen.cameraMode = "auto";
        show.emplace(chosen, exchange);
        driver.emplace(exchange, *show, songLength, 320, 180);
    }

    // What one frame showed: the song position, the game's steps and the ball.
    struct Seen {
        double position;
        long steps;
        glm::vec3 ball;
    };
    Seen seen() const { return {show->frame().songPosition, driver->steps(), show->frame().ballPosition}; }

    std::optional<Show> show;  // without a frame: the show's logic, no GL
    std::optional<SongDriver> driver;
};

TEST_F(OfflineDriver, StillsShowTheBallWhereAPlainReplayOfTheGamePutsIt)
{
    std::vector<Seen> stills;
    for (const double p : {0.1, 0.2, 0.3, 0.62}) {
        driver->advanceTo(p);
        stills.push_back(seen());
        const Seen& still = stills.back();
        SCOPED_TRACE("still at " + std::to_string(p));
        EXPECT_GE(still.position, p) << "the first grid point at or after the asked position";
        EXPECT_LT(still.position, p + stillsGrid / songLength);
        EXPECT_NEAR(still.position, static_cast<double>(still.steps) * gameStep / songLength, 1e-12)
            << "the game has played exactly up to the frame";
        EXPECT_NEAR(std::remainder(still.position * songLength, stillsGrid), 0.0, 1e-9) << "on the 1/64 s grid";
    }
    EXPECT_EQ(stills[0].ball, ballStart) << "before the ball's moment the game has not started";
    for (const Seen& still : stills) {
        SCOPED_TRACE("still at " + std::to_string(still.position));
        expectSamePlace(still.ball, replayBall(still.steps));
    }
    EXPECT_GT(glm::length(stills[2].ball - stills[1].ball), 1.0f) << "the game moves between stills";
}

TEST_F(OfflineDriver, EveryStillsUpdateAdvancesTheShowByOneGridStep)
{
    // Any positions asked for, in any spacing: each update of the show is one
    // grid step of song time after the last, its clock the song's time.
    for (const double p : {0.3, 0.30001, 0.3001, 0.31, 0.5}) {
        driver->advanceTo(p);
        SCOPED_TRACE("still at " + std::to_string(p));
        EXPECT_NEAR(show->lastStep().deltaTime, stillsGrid, 1e-9);
        EXPECT_NEAR(show->lastStep().clockTime, show->frame().songPosition * songLength, 1e-9);
        EXPECT_EQ(show->frame().width, 320);
        EXPECT_EQ(show->frame().height, 180);
    }
}

TEST_F(OfflineDriver, CapturedFramesShowTheirOwnMomentWithTheGameJustPastIt)
{
    const int fps = 30;
    const FramePlan plan(songLength, fps, 0.3, 0.302);
    ASSERT_GT(plan.count(), 2);
    Seen last{};
    for (long i = plan.first(); i < plan.end(); ++i) {
        driver->stepGameTo(plan.gameSteps(i, 512));
        driver->updateShow(plan.position(i));
        last = seen();
        const double seconds = static_cast<double>(i) / fps;
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_NEAR(last.position * songLength, seconds, 1e-9) << "frame i shows the song at i / fps";
        EXPECT_NEAR(show->lastStep().clockTime, seconds, 1e-9);
        const double played = static_cast<double>(last.steps) * gameStep;
        EXPECT_GE(played, seconds - 1e-12) << "the game has reached the frame's time";
        EXPECT_LT(played, seconds + gameStep) << "and is at most one step past it";
        if (i > plan.first()) {
            EXPECT_NEAR(show->lastStep().deltaTime, 1.0 / fps, 1e-9) << "one frame's time step";
        }
    }
    expectSamePlace(last.ball, replayBall(last.steps));
}

// Which frames a capture holds: the song rounded up to a whole frame, frame i
// at i / fps, and parts cut at one fraction neither sharing nor missing one.
TEST(CaptureFrames, CoverTheSongUpToAWholeFrameAndPartsJoinWithoutAGap)
{
    struct Song {
        double seconds;
        int fps;
        long frames;
    };
    for (const Song& song : {Song{180.0, 60, 10800}, Song{10.05, 30, 302}, Song{2.0, 24, 48}, Song{0.3, 60, 18}}) {
        SCOPED_TRACE(std::to_string(song.seconds) + " s at " + std::to_string(song.fps));
        const FramePlan whole(song.seconds, song.fps, 0.0, 1.0);
        EXPECT_EQ(whole.total(), song.frames);
        EXPECT_EQ(whole.count(), song.frames);
        EXPECT_LT(whole.seconds(whole.end() - 1), song.seconds) << "the last frame is still in the song";
        EXPECT_GE(whole.seconds(whole.end()), song.seconds - 1e-9) << "no frame of the song is left out";
        EXPECT_NEAR(whole.position(whole.end() - 1) * song.seconds, whole.seconds(whole.end() - 1), 1e-9);
        const FramePlan first(song.seconds, song.fps, 0.0, 0.37);
        const FramePlan second(song.seconds, song.fps, 0.37, 1.0);
        EXPECT_EQ(first.end(), second.first());
        EXPECT_EQ(first.count() + second.count(), whole.count());
        for (const long frame : {0L, 1L, whole.end() / 2, whole.end() - 1}) {
            const long steps = whole.gameSteps(frame, 512);
            EXPECT_GE(static_cast<double>(steps) / 512.0, whole.seconds(frame) - 1e-12) << "frame " << frame;
            EXPECT_LT(static_cast<double>(steps - 1) / 512.0, whole.seconds(frame)) << "frame " << frame;
        }
    }
}

}  // namespace
}  // namespace velmora
