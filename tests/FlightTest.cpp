// The automatic camera's flight: the prepared table against the song's staged
// moments, the gray fades, the spline, and the cuts between shots.
#include "CaseName.h"
#include "SimulationFixture.h"
#include "camera/AutomaticCamera.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora {
namespace {

using testing::PrintTo;
using testing::SharedStateTest;

// How far apart two single-precision song positions may lie and still be the
// same moment: the drift of the running sums over the whole table, well under
// a millisecond of any song.
constexpr float sameMoment = 2e-6f;

// Where the picture may jump: every shot's start, and the flight's end.
std::vector<float> cutPositions(const std::vector<CameraPath>& prepared)
{
    std::vector<float> cuts;
    for (const CameraPath& path : prepared) {
        cuts.push_back(path.front().time);
    }
    cuts.push_back(prepared.back().back().time);
    return cuts;
}

float distanceToNearestCut(const std::vector<float>& cuts, float p)
{
    float nearest = 1.0f;
    for (const float cut : cuts) {
        nearest = std::min(nearest, std::fabs(cut - p));
    }
    return nearest;
}

TEST(FlightTable, ShotsTileTheSongWithoutGapsOrOverlaps)
{
    ASSERT_EQ(flightTable.size(), 17u) << "the choreography's seventeen shots";
    const std::vector<CameraPath> prepared = prepareFlight(flightTable);
    ASSERT_EQ(prepared.size(), flightTable.size());
    EXPECT_EQ(prepared.front().front().time, 0.0f) << "the flight starts with the song";
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        const CameraPath& written = flightTable[i];
        const CameraPath& path = prepared[i];
        SCOPED_TRACE("path " + std::to_string(i));
        ASSERT_GE(written.size(), 2u) << "the spline needs a start and an end keyframe";
        for (const Keyframe& keyframe : written) {
            EXPECT_GT(keyframe.time, 0.0f) << "steps are positive";
        }
        // Duplicated ends: the spline starts and stops exactly on them.
        ASSERT_EQ(path.size(), written.size() + 2);
        const std::size_t last = path.size() - 1;
        for (const auto& [outer, inner] : {std::pair{path[0], path[1]}, std::pair{path[last], path[last - 1]}}) {
            EXPECT_EQ(outer.position, inner.position);
            EXPECT_EQ(outer.angles, inner.angles);
            EXPECT_EQ(outer.time, inner.time);
        }
        for (std::size_t k = 2; k + 1 < path.size(); ++k) {
            EXPECT_GT(path[k].time, path[k - 1].time) << "segment " << k - 2 << " takes no time";
        }
        if (i > 0) {
            EXPECT_EQ(path.front().time, prepared[i - 1].back().time) << "a shot ends where the next begins";
        }
    }
    EXPECT_EQ(prepared.back().back().time, 1.0f) << "the flight ends exactly with the song";
    // The end is forced onto 1: the table's own steps must get there too, or
    // the last segment is stretched or squashed to fit.
    const CameraPath& lastShot = prepared.back();
    const CameraPath& lastWritten = flightTable.back();
    EXPECT_NEAR(lastShot[lastShot.size() - 2].time - lastShot[lastShot.size() - 3].time,
                lastWritten[lastWritten.size() - 2].time, sameMoment);
}

// The keyframe capture prints angles in [0, 360): pasted rows fly as the
// continuous running sums they came from, and the shots as written are read
// exactly as written.
TEST(FlightTable, RowsPrintedWithinOneTurnFlyAsTheirRunningSums)
{
    const std::vector<CameraPath> printed = {
        {{{0, 0, 0}, {350.0f, 355.2f, 0.0f}, 0.5f},
         {{1, 0, 0}, {10.0f, 3.0f, 359.0f}, 0.25f},
         {{2, 0, 0}, {30.0f, 358.0f, 1.0f}, 0.25f}},
        {{{3, 0, 0}, {179.883f, 0.0f, 0.0f}, 0.5f}, {{4, 0, 0}, {200.0f, 0.0f, 0.0f}, 0.5f}},
    };
    const std::vector<CameraPath> runningSums = {
        {{{0, 0, 0}, {350.0f, 355.2f, 0.0f}, 0.5f},
         {{1, 0, 0}, {370.0f, 363.0f, -1.0f}, 0.25f},
         {{2, 0, 0}, {390.0f, 358.0f, 1.0f}, 0.25f}},
        {{{3, 0, 0}, {179.883f, 0.0f, 0.0f}, 0.5f}, {{4, 0, 0}, {200.0f, 0.0f, 0.0f}, 0.5f}},
    };
    const std::vector<CameraPath> read = prepareFlight(printed);
    const std::vector<CameraPath> wanted = prepareFlight(runningSums);
    ASSERT_EQ(read.size(), wanted.size());
    for (std::size_t path = 0; path < read.size(); ++path) {
        ASSERT_EQ(read[path].size(), wanted[path].size());
        for (std::size_t k = 0; k < read[path].size(); ++k) {
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(read[path][k].angles[axis], wanted[path][k].angles[axis], 1e-4f)
                    << "path " << path << " row " << k << " angle " << axis;
            }
        }
    }

    const std::vector<CameraPath> flight = prepareFlight(flightTable);
    for (std::size_t path = 0; path < flight.size(); ++path) {
        for (std::size_t k = 0; k < flightTable[path].size(); ++k) {
            EXPECT_EQ(flight[path][k + 1].angles, flightTable[path][k].angles) << "path " << path << " row " << k;
        }
    }
}

TEST(FlightTable, TheDropsAreCutsOutOfFullGray)
{
    const std::vector<CameraPath> prepared = prepareFlight(flightTable);
    struct Drop {
        const char* name;
        double moment;  // where the song stages it
        float cut;      // the shot's start, as the running sums reach it
    };
    const Drop drops[] = {
        {"first drop", 0.297, 0.29700002f},
        {"big drop", 0.745, 0.74500072f},
    };
    for (const Drop& drop : drops) {
        SCOPED_TRACE(drop.name);
        EXPECT_NEAR(static_cast<double>(drop.cut), drop.moment, static_cast<double>(sameMoment));
        EXPECT_TRUE(std::any_of(prepared.begin(), prepared.end(), [&](const CameraPath& path) {
            return path.front().time == drop.cut;
        })) << "no shot starts on the drop";
        EXPECT_TRUE(std::any_of(fadeWindows.begin(), fadeWindows.end(), [&](const FadeWindow& fade) {
            return !fade.reverse && fade.end == static_cast<float>(drop.moment);
        })) << "the picture is not fully gray on the drop";
    }
}

TEST(FlightTable, EveryFadeIsFullyGrayOnACut)
{
    const std::vector<float> cuts = cutPositions(prepareFlight(flightTable));
    for (std::size_t i = 0; i < fadeWindows.size(); ++i) {
        const FadeWindow& fade = fadeWindows[i];
        SCOPED_TRACE("fade " + std::to_string(i));
        EXPECT_LT(fade.start, fade.end);
        if (i > 0) {
            EXPECT_GE(fade.start, fadeWindows[i - 1].end) << "the camera takes the fades one after another";
        }
        const float fullyGray = fade.reverse ? fade.start : fade.end;
        EXPECT_LE(distanceToNearestCut(cuts, fullyGray), sameMoment) << "fully gray at " << fullyGray;
    }
}

class Flight : public SharedStateTest {
public:
    float fly(AutomaticCamera& camera, double p) { return flyTo(camera, p); }

protected:
    static float flyTo(AutomaticCamera& camera, double p) { return camera.update(p); }
};

TEST_F(Flight, GrayFadesAlongTheSong)
{
    AutomaticCamera camera;
    struct Frame {
        double progress;
        float gray;
        float tolerance;
    };
    const Frame frames[] = {
        {0.0, 1.0f, 0.0f},         {0.01, 0.5f, 1e-5f},  {0.0199, 0.005f, 1e-4f}, {0.02, 0.0f, 0.0f},
        {0.1, 0.0f, 0.0f},         {0.287, 0.5f, 1e-4f}, {0.2969, 0.995f, 1e-4f}, {0.29699999, 1.0f, 1e-4f},
        {0.297000021, 0.0f, 0.0f}, {0.735, 0.5f, 1e-4f}, {0.75, 0.0f, 0.0f},      {0.975, 0.5f, 1e-4f},
        {1.0, 1.0f, 0.0f},
    };
    for (const Frame& frame : frames) {
        EXPECT_NEAR(flyTo(camera, frame.progress), frame.gray, frame.tolerance) << "at " << frame.progress;
    }
}

TEST_F(Flight, AFrameLeapingOverAWholeFadeStillFadesTheNext)
{
    AutomaticCamera camera;
    EXPECT_NEAR(flyTo(camera, 0.01), 0.5f, 1e-5f);
    EXPECT_NEAR(flyTo(camera, 0.735), 0.5f, 1e-4f) << "the fade before the big drop, past the one at 0.297";
    EXPECT_EQ(camera.flightState().fadeIndex, 2);
}

TEST_F(Flight, StartsOnTheFirstKeyframe)
{
    AutomaticCamera camera;
    EXPECT_EQ(camera.position, glm::vec3(-42.887f, 6.913f, 420.643f));
    flyTo(camera, 0.0);
    EXPECT_EQ(camera.position, glm::vec3(-42.887f, 6.913f, 420.643f));
    EXPECT_FLOAT_EQ(camera.yaw, -11.84f);
    EXPECT_FLOAT_EQ(camera.pitch, -4.8f);
    EXPECT_FLOAT_EQ(camera.roll, 0.0f);
}

TEST_F(Flight, HalfwayAlongTheFirstSegment)
{
    AutomaticCamera camera;
    flyTo(camera, 0.0045);  // u = 0.5 between the first two keyframes
    const CameraPath& path = flightTable[0];
    const glm::vec3 p0 = path[0].position;
    const glm::vec3 p2 = path[1].position;
    const glm::vec3 p3 = path[2].position;
    const glm::vec3 expected = 0.5f * (-0.125f * p0 + 1.125f * p0 + 1.125f * p2 - 0.125f * p3);
    EXPECT_NEAR(camera.position.x, expected.x, 1e-3f);
    EXPECT_NEAR(camera.position.y, expected.y, 1e-3f);
    EXPECT_NEAR(camera.position.z, expected.z, 1e-3f);
    EXPECT_NEAR(camera.yaw, catmullRom(0.5f, -11.84f, -11.84f, -4.0f, -37.84f), 1e-3f);
}

TEST_F(Flight, AJumpOverTwoKeyframesCatchesUpInTheSameFrame)
{
    AutomaticCamera camera;
    flyTo(camera, 0.0045);
    EXPECT_EQ(camera.flightState().keyframeIndex, 0);
    flyTo(camera, 0.02);  // past 0.009 and 0.018
    const auto& window = camera.flightState().keyframeWindow;
    EXPECT_EQ(camera.flightState().keyframeIndex, 2);
    EXPECT_LE(window[1].time, 0.02f);
    EXPECT_GE(window[2].time, 0.02f) << "the camera is between the keyframes it passed, not beyond them";
}

TEST_F(Flight, ACutRebuildsTheOrientationFromTheNewShot)
{
    AutomaticCamera camera;
    for (int frame = 0; frame <= 125; ++frame) {
        flyTo(camera, frame * 0.0005);  // up to 0.0625, just short of the cut
    }
    EXPECT_EQ(camera.flightState().pathIndex, 0);
    EXPECT_NEAR(camera.yaw, 205.36f, 3.0f);
    flyTo(camera, 0.0631);
    EXPECT_EQ(camera.flightState().pathIndex, 1);
    // The running sums restart: the new shot's angles, not 205 plus a turn.
    EXPECT_NEAR(camera.yaw, -150.64f, 0.5f);
    EXPECT_NEAR(camera.pitch, -22.8f, 0.5f);
    EXPECT_NEAR(glm::length(camera.position - glm::vec3(-129.045f, 16.904f, -123.879f)), 0.0f, 1.0f);
    // And the view with them: the camera looks where a camera that never
    // flew the first shot looks, turned to the same angles.
    Camera fresh;
    fresh.turnTo(camera.yaw, camera.pitch, camera.roll);
    EXPECT_GT(glm::dot(camera.front, fresh.front), 0.9995f) << "looks elsewhere than the new shot's angles";
    EXPECT_GT(glm::dot(camera.up, fresh.up), 0.9995f) << "tilts otherwise than the new shot's angles";
}

// A seek to a cut (Page Down, --shot) lands exactly on the shot's start, and
// while paused the picture stays there: it must show the new shot, from its
// first keyframe, not the last moment of the shot before.
TEST_F(Flight, ExactlyOnACutTheCameraIsInTheNewShot)
{
    const std::vector<CameraPath> prepared = prepareFlight(flightTable);
    for (std::size_t shot = 1; shot < prepared.size(); ++shot) {
        SCOPED_TRACE("shot " + std::to_string(shot));
        const double cut = static_cast<double>(prepared[shot].front().time);
        for (const double from : {0.0, cut - 0.001}) {  // a seek's fresh camera, and a flight up to the cut
            AutomaticCamera camera;
            flyTo(camera, from);
            flyTo(camera, cut);
            EXPECT_EQ(camera.flightState().pathIndex, static_cast<int>(shot));
            EXPECT_LT(glm::length(camera.position - prepared[shot][1].position), 1e-3f);
        }
    }
}

// Each camera flies its own flight: a second camera started and flown
// elsewhere (as a seek makes one) leaves the first where a lone one would be.
TEST_F(Flight, TwoCamerasFlyAtOnceWithoutTouchingEachOther)
{
    AutomaticCamera alone;
    AutomaticCamera first;
    std::optional<AutomaticCamera> second;
    for (int frame = 0; frame <= 600; ++frame) {
        const double p = frame / 1000.0;
        const float gray = flyTo(alone, p);
        EXPECT_EQ(flyTo(first, p), gray);
        if (frame == 250) {
            second.emplace();
        }
        if (second) {
            flyTo(*second, 0.745 + p / 10.0);  // the big drop's shot, meanwhile
        }
        ASSERT_EQ(first.position, alone.position) << "at " << p;
        ASSERT_EQ(first.front, alone.front) << "at " << p;
        ASSERT_EQ(first.flightState().pathIndex, alone.flightState().pathIndex);
    }
    EXPECT_GT(second->flightState().pathIndex, first.flightState().pathIndex);
}

TEST_F(Flight, WholeSongFliesEveryShotWithAnglesUnwrapped)
{
    AutomaticCamera camera;
    int lastPath = 0;
    float lastGray = 0.0f;
    for (int frame = 0; frame <= 20000; ++frame) {
        lastGray = flyTo(camera, frame / 20000.0);
        const int path = camera.flightState().pathIndex;
        ASSERT_GE(path, lastPath);
        ASSERT_LE(path, 16);
        lastPath = path;
        ASSERT_TRUE(std::isfinite(camera.position.x) && std::isfinite(camera.yaw));
    }
    EXPECT_EQ(lastPath, 16);
    EXPECT_NEAR(camera.yaw, -962.48f, 1e-2f) << "never wrapped to +-180";
    EXPECT_NEAR(camera.pitch, -92.8f, 1e-2f);
    EXPECT_NEAR(camera.position.y, 426.816f, 1e-2f);
    EXPECT_EQ(lastGray, 1.0f);
}

// Sampled every 1/100000 of the song (under 2 ms of a 180 s song), the camera
// never leaps within a shot: the bounds are far beyond the fastest move a shot
// makes (about 0.9 units and half a degree a sample), far below the smallest
// cut (about 30 units and 7 degrees). At a cut it jumps onto the next shot's
// first keyframe, having flown the one before to its last.
TEST_F(Flight, FliesSmoothlyWithinEachShotAndJumpsOnlyAtCuts)
{
    constexpr int samples = 100000;
    constexpr float farthest = 4.0f;  // units between neighbouring samples
    constexpr float widest = 2.0f;    // degrees of each angle, and of the view's turn
    const float leastAlignment = std::cos(widest * degreesToRadians);

    struct Sample {
        glm::vec3 position;
        glm::vec3 angles;
        glm::vec3 front;  // zero at a keyframe: the turn is only compared between frames
        glm::vec3 up;
    };
    const auto expectNear = [&](const Sample& from, const Sample& to, const char* what) {
        EXPECT_LE(glm::length(to.position - from.position), farthest) << what;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(std::fabs(to.angles[axis] - from.angles[axis]), widest) << what << ", angle " << axis;
        }
        if (from.front != glm::vec3(0.0f) && to.front != glm::vec3(0.0f)) {
            EXPECT_GE(glm::dot(glm::normalize(from.front), glm::normalize(to.front)), leastAlignment) << what;
            EXPECT_GE(glm::dot(glm::normalize(from.up), glm::normalize(to.up)), leastAlignment) << what;
        }
    };
    const auto keyframe = [](const Keyframe& k) {
        return Sample{k.position, k.angles, glm::vec3(0.0f), glm::vec3(0.0f)};
    };

    const std::vector<CameraPath> shots = prepareFlight(flightTable);
    AutomaticCamera camera;
    std::size_t shot = 0;
    Sample previous = keyframe(shots[0][1]);
    for (int i = 0; i <= samples; ++i) {
        const double p = static_cast<double>(i) / samples;
        fly(camera, p);
        const std::size_t before = shot;
        while (p > static_cast<double>(shots[shot].back().time)) {
            ++shot;
        }
        SCOPED_TRACE("at " + std::to_string(p) + " in shot " + std::to_string(shot));
        ASSERT_EQ(camera.flightState().pathIndex, static_cast<int>(shot)) << "the cut is elsewhere";
        if (shot != before) {
            expectNear(previous, keyframe(shots[before][shots[before].size() - 2]), "short of the shot's end");
            previous = keyframe(shots[shot][1]);
        }
        const Sample current{camera.position, {camera.yaw, camera.pitch, camera.roll}, camera.front, camera.up};
        expectNear(previous, current, "a leap");
        if (HasFailure()) {
            return;  // one leap is enough to tell
        }
        previous = current;
    }
    EXPECT_EQ(shot, shots.size() - 1);
    expectNear(previous, keyframe(shots.back()[shots.back().size() - 2]), "short of the flight's end");
}

// The track the landscape is shaped around is the flight itself: flown to a
// point's song position, the camera stands on the point, in the point's shot.
TEST_F(Flight, TrackPassesWhereTheCameraFlies)
{
    AutomaticCamera camera;
    const std::vector<FlightPoint> track = flightTrack(4);
    ASSERT_EQ(track.front().shot, 0);
    ASSERT_EQ(track.back().shot, 16);
    for (std::size_t i = 0; i < track.size(); ++i) {
        const FlightPoint& point = track[i];
        // A shot ends at the song position where the next one starts, and
        // there the camera already stands at the next shot's start.
        if (i + 1 < track.size() && track[i + 1].shot != point.shot) {
            continue;
        }
        flyTo(camera, static_cast<double>(point.time));
        SCOPED_TRACE("shot " + std::to_string(point.shot) + " at " + std::to_string(point.time));
        ASSERT_EQ(camera.flightState().pathIndex, point.shot);
        ASSERT_LT(glm::length(camera.position - point.position), 1e-2f);
    }
}

// Where the camera stands and looks at one song position.
struct Pose {
    double progress;
    int pathIndex;
    glm::vec3 position;
    glm::vec3 front;
    glm::vec3 up;
};

// The flight as a fast machine flies it: updates every 1/64 s of a 180 s
// song, plus one exactly at each of `positions` (ascending).
std::vector<Pose> flyFinely(Flight& test, const std::vector<double>& positions)
{
    AutomaticCamera camera;
    constexpr double step = 1.0 / (64.0 * 180.0);
    std::vector<Pose> poses;
    double p = 0.0;
    for (const double target : positions) {
        for (; p < target; p += step) {
            test.fly(camera, p);
        }
        test.fly(camera, target);
        poses.push_back({target, camera.flightState().pathIndex, camera.position, camera.front, camera.up});
    }
    return poses;
}

struct CoarseFlightCase {
    const char* name;
    // The slow machine's frames, ascending; made when the test runs, since
    // the flight table is another file's static data.
    std::vector<double> (*positions)();
};

std::vector<double> everyStep(double step)
{
    std::vector<double> positions;
    for (int i = 0; i * step <= 1.0; ++i) {
        positions.push_back(i * step);
    }
    return positions;
}

double middleOfShot(int shot)
{
    const std::vector<CameraPath> prepared = prepareFlight(flightTable);
    const auto& path = prepared[static_cast<std::size_t>(shot)];
    return 0.5 * (static_cast<double>(path.front().time) + static_cast<double>(path.back().time));
}

const CoarseFlightCase coarseFlights[] = {
    {"OneFrameASecondOfA180SecondSong", [] { return everyStep(1.0 / 180.0); }},
    {"TwoFramesASecondOfA20SecondSong", [] { return everyStep(0.5 / 20.0); }},
    {"OneFrameFromTheStartToTheMiddle",
     [] {
         return std::vector<double>{0.0, 0.5};
     }},
    {"FromTheMiddleOfOneShotToTheNext",
     [] {
         return std::vector<double>{middleOfShot(7), middleOfShot(8)};
     }},
    {"FromTheMiddleOfTheFirstShotToTheLast",
     [] {
         return std::vector<double>{middleOfShot(0), middleOfShot(16)};
     }},
};

class CoarseFlight : public Flight, public ::testing::WithParamInterface<CoarseFlightCase> {};

// However few frames a machine manages, the camera stands where a fast
// machine's camera stands at the same song position.
TEST_P(CoarseFlight, PutsTheCameraWhereTheFineFlightDoes)
{
    const CoarseFlightCase& c = GetParam();
    const std::vector<Pose> fine = flyFinely(*this, c.positions());
    AutomaticCamera camera;
    for (const Pose& expected : fine) {
        fly(camera, expected.progress);
        SCOPED_TRACE("at " + std::to_string(expected.progress));
        EXPECT_EQ(camera.flightState().pathIndex, expected.pathIndex);
        EXPECT_LT(glm::length(camera.position - expected.position), 1e-3f);
        EXPECT_GT(glm::dot(camera.front, expected.front), 0.9998f) << "looks elsewhere (over a degree off)";
        EXPECT_GT(glm::dot(camera.up, expected.up), 0.9998f) << "tilts otherwise (over a degree off)";
    }
}
INSTANTIATE_TEST_SUITE_P(, CoarseFlight, ::testing::ValuesIn(coarseFlights), testing::CaseName{});

}  // namespace
}  // namespace velmora
