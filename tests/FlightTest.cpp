// The automatic camera's flight: the prepared table against the choreography's
// fixed points, the gray fades, the spline, and the cuts between shots.
#include "CaseName.h"
#include "SimulationFixture.h"
#include "camera/AutomaticCamera.h"

#include <cmath>
#include <vector>

namespace velmora {
namespace {

using testing::PrintTo;
using testing::SharedStateTest;

struct ShotCase {
    int keyframes;
    float starts;
    float ends;
    glm::vec3 firstPosition;
    glm::vec3 firstAngles;
    glm::vec3 lastPosition;
    glm::vec3 lastAngles;
};

// The seventeen shots' fixed points: everything between them is authored.
const ShotCase shots[17] = {
    {8, 0.000f, 0.063f, {-42.887f, 6.913f, 420.643f}, {-11.84f, -4.8f, 0}, {-58.224f, -18.234f, -78.39f}, {205.36f, -0.56f, 0}},
    {7, 0.063f, 0.111f, {-129.045f, 16.904f, -123.879f}, {-150.64f, -22.8f, 0}, {159.231f, -1.648f, 45.038f}, {75.28f, -13.52f, 0}},
    {14, 0.111f, 0.215f, {7.107f, 11.618f, 92.165f}, {2.16f, -0.88f, 0}, {43.251f, -17.895f, -93.723f}, {-213.68f, -0.88f, 0}},
    {12, 0.215f, 0.297f, {70.704f, -21.144f, -109.557f}, {-206.081f, -4, 0}, {-14.923f, -11.37f, -19.461f}, {-489.759f, -2.56f, 0}},
    {16, 0.297f, 0.342f, {117.778f, 45.621f, -83.335f}, {-241.2f, -41.68f, 0}, {-3.199f, -0.324f, 93.491f}, {345.041f, -9.52f, 0}},
    {9, 0.342f, 0.374f, {-128.188f, 87.116f, 172.014f}, {316.48f, -33.12f, 0}, {59.347f, 77.026f, 208.664f}, {5.361f, -27.36f, 0}},
    {5, 0.374f, 0.394f, {-35.579f, 34.244f, 162.145f}, {-22.08f, -18.32f, 0}, {23.255f, 79.325f, -199.057f}, {-187.201f, -26.16f, 0}},
    {10, 0.394f, 0.430f, {39.446f, -11.39f, 154.08f}, {1.12f, -2.48f, 0}, {44.254f, 101.76f, -369.833f}, {-215.2f, -51.36f, 352.428f}},
    {16, 0.430f, 0.497f, {-58.084f, 28.369f, 179.801f}, {-27.36f, -20.56f, 0}, {194.612f, 71.737f, -39.42f}, {91.28f, -29.2f, 0}},
    {9, 0.497f, 0.561f, {10.795f, -15.886f, 153.157f}, {-4.959f, -4.16f, 0}, {136.662f, 81.444f, 92.284f}, {-314.159f, -32.56f, 0}},
    {9, 0.561f, 0.625f, {8.609f, 65.149f, 77.632f}, {-363.679f, -54.8f, 0}, {58.28f, 266.48f, -23.168f}, {-380.239f, -95.84f, -12.201f}},
    {14, 0.625f, 0.716f, {9.417f, -11.829f, 89.215f}, {11.6f, 356.88f, 0}, {-136.204f, 41.603f, 114.978f}, {307.681f, 337.361f, 0}},
    {8, 0.716f, 0.745f, {26.54f, -9.09f, 42.46f}, {16, -10.96f, 0}, {-19.238f, -8.973f, 118.329f}, {348.08f, -7.6f, 0}},
    {7, 0.745f, 0.775f, {-94.293f, 23.921f, 57.275f}, {299.28f, -18.88f, 0}, {-53.029f, 40.837f, -101.687f}, {570.477f, -25.2f, 0}},
    {16, 0.775f, 0.825f, {-35.598f, -16.355f, -11.161f}, {-45.6f, -0.56f, 0}, {119.741f, 101.78f, 220.063f}, {620.88f, -18.24f, -121.587f}},
    {14, 0.825f, 0.877f, {-88.444f, -10.089f, 29.536f}, {-64.48f, -6.48f, 0}, {109.572f, 44.824f, 31.546f}, {-846.079f, 10.64f, 203.673f}},
    {21, 0.877f, 1.0f, {-60.52f, 26.922f, 129.392f}, {-37.28f, -17.12f, 0}, {0.404f, 426.816f, -3.683f}, {-962.48f, -92.8f, 0}},
};

TEST(FlightTable, PreparedShotsSitWhereTheSongNeedsThem)
{
    ASSERT_EQ(flightTable.size(), 17u);
    const std::vector<CameraPath> prepared = prepareFlight(flightTable);
    std::size_t total = 0;
    for (std::size_t i = 0; i < 17; ++i) {
        const ShotCase& shot = shots[i];
        const CameraPath& written = flightTable[i];
        const CameraPath& path = prepared[i];
        SCOPED_TRACE("path " + std::to_string(i));
        ASSERT_EQ(static_cast<int>(written.size()), shot.keyframes);
        total += written.size();
        EXPECT_EQ(written.front().position, shot.firstPosition);
        EXPECT_EQ(written.front().angles, shot.firstAngles);
        EXPECT_EQ(written.back().position, shot.lastPosition);
        EXPECT_EQ(written.back().angles, shot.lastAngles);
        for (const Keyframe& keyframe : written) {
            EXPECT_GT(keyframe.time, 0.0f) << "steps are positive";
        }
        // Duplicated ends: the spline starts and stops exactly on them.
        ASSERT_EQ(path.size(), written.size() + 2);
        EXPECT_EQ(path[0].position, path[1].position);
        EXPECT_EQ(path[path.size() - 1].position, path[path.size() - 2].position);
        EXPECT_NEAR(path.front().time, shot.starts, 2e-6f);
        EXPECT_NEAR(path.back().time, shot.ends, 2e-6f);
        for (std::size_t k = 1; k < path.size(); ++k) {
            EXPECT_GE(path[k].time, path[k - 1].time);
        }
        if (i > 0) {
            EXPECT_EQ(path.front().time, prepared[i - 1].back().time) << "a shot ends where the next begins";
        }
    }
    EXPECT_EQ(total, 195u);
    EXPECT_EQ(prepared.back().back().time, 1.0f) << "the flight ends exactly with the song";
    // The sums run in single precision: the first drop's cut is 0.29700002.
    EXPECT_EQ(prepared[4].front().time, 0.29700002f);
}

class Flight : public SharedStateTest {
public:
    float fly(AutomaticCamera& camera, double p) { return flyTo(camera, p); }

protected:
    float flyTo(AutomaticCamera& camera, double p)
    {
        progress = p;
        camera.update();
        return transitionGrayness;
    }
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
        {0.0, 1.0f, 0.0f},        {0.01, 0.5f, 1e-5f},     {0.0199, 0.005f, 1e-4f}, {0.02, 0.0f, 0.0f},
        {0.1, 0.0f, 0.0f},        {0.287, 0.5f, 1e-4f},    {0.2969, 0.995f, 1e-4f}, {0.29699999, 1.0f, 1e-4f},
        {0.297000021, 0.0f, 0.0f}, {0.735, 0.5f, 1e-4f},  {0.75, 0.0f, 0.0f},      {0.975, 0.5f, 1e-4f},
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
    EXPECT_EQ(AutomaticCamera::flightState().fadeIndex, 2);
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
    EXPECT_EQ(AutomaticCamera::flightState().keyframeIndex, 0);
    flyTo(camera, 0.02);  // past 0.009 and 0.018
    const auto& window = AutomaticCamera::flightState().keyframeWindow;
    EXPECT_EQ(AutomaticCamera::flightState().keyframeIndex, 2);
    EXPECT_LE(window[1].time, 0.02f);
    EXPECT_GE(window[2].time, 0.02f) << "the camera is between the keyframes it passed, not beyond them";
}

TEST_F(Flight, ACutRebuildsTheOrientationFromTheNewShot)
{
    AutomaticCamera camera;
    for (int frame = 0; frame <= 125; ++frame) {
        flyTo(camera, frame * 0.0005);  // up to 0.0625, just short of the cut
    }
    EXPECT_EQ(AutomaticCamera::flightState().pathIndex, 0);
    EXPECT_NEAR(camera.yaw, 205.36f, 3.0f);
    flyTo(camera, 0.0631);
    EXPECT_EQ(AutomaticCamera::flightState().pathIndex, 1);
    // The running sums restart: the new shot's angles, not 205 plus a turn.
    EXPECT_NEAR(camera.yaw, -150.64f, 0.5f);
    EXPECT_NEAR(camera.pitch, -22.8f, 0.5f);
    EXPECT_NEAR(glm::length(camera.position - glm::vec3(-129.045f, 16.904f, -123.879f)), 0.0f, 1.0f);
}

TEST_F(Flight, WholeSongFliesEveryShotWithAnglesUnwrapped)
{
    AutomaticCamera camera;
    int lastPath = 0;
    for (int frame = 0; frame <= 20000; ++frame) {
        flyTo(camera, frame / 20000.0);
        const int path = AutomaticCamera::flightState().pathIndex;
        ASSERT_GE(path, lastPath);
        ASSERT_LE(path, 16);
        lastPath = path;
        ASSERT_TRUE(std::isfinite(camera.position.x) && std::isfinite(camera.yaw));
    }
    EXPECT_EQ(lastPath, 16);
    EXPECT_NEAR(camera.yaw, -962.48f, 1e-2f) << "never wrapped to +-180";
    EXPECT_NEAR(camera.pitch, -92.8f, 1e-2f);
    EXPECT_NEAR(camera.position.y, 426.816f, 1e-2f);
    EXPECT_EQ(transitionGrayness, 1.0f);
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
        // A shot starts at the song position where the one before ends, and
        // there the camera still stands at that shot's end.
        if (i > 0 && track[i - 1].shot != point.shot) {
            continue;
        }
        flyTo(camera, static_cast<double>(point.time));
        SCOPED_TRACE("shot " + std::to_string(point.shot) + " at " + std::to_string(point.time));
        ASSERT_EQ(AutomaticCamera::flightState().pathIndex, point.shot);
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
        poses.push_back({target, AutomaticCamera::flightState().pathIndex, camera.position, camera.front, camera.up});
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
    {"OneFrameFromTheStartToTheMiddle", [] { return std::vector<double>{0.0, 0.5}; }},
    {"FromTheMiddleOfOneShotToTheNext", [] { return std::vector<double>{middleOfShot(7), middleOfShot(8)}; }},
    {"FromTheMiddleOfTheFirstShotToTheLast", [] { return std::vector<double>{middleOfShot(0), middleOfShot(16)}; }},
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
        EXPECT_EQ(AutomaticCamera::flightState().pathIndex, expected.pathIndex);
        EXPECT_LT(glm::length(camera.position - expected.position), 1e-3f);
        EXPECT_GT(glm::dot(camera.front, expected.front), 0.9998f) << "looks elsewhere (over a degree off)";
        EXPECT_GT(glm::dot(camera.up, expected.up), 0.9998f) << "tilts otherwise (over a degree off)";
    }
}
INSTANTIATE_TEST_SUITE_P(, CoarseFlight, ::testing::ValuesIn(coarseFlights), testing::CaseName{});

}  // namespace
}  // namespace velmora
