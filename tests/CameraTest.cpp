// Camera turns, what the picture shows through the camera, free-camera keys
// and mouse, the free camera taking the scripted camera's view, and the
// keyframe capture text.
#include "CaseName.h"
#include "camera/AutomaticCamera.h"
#include "camera/FreeCamera.h"
#include "camera/KeyframeListing.h"
#include "camera/Projection.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace velmora {
namespace {

using testing::PrintTo;

void expectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

TEST(CameraTurns, YawAfterARollSwingsAboutTheWorldVertical)
{
    FreeCamera camera;
    camera.rotateYaw(30.0f);
    camera.rotateRoll(20.0f);
    const glm::vec3 front = camera.front;
    const glm::vec3 up = camera.up;
    camera.rotateYaw(10.0f);
    EXPECT_FLOAT_EQ(camera.yaw, 40.0f);
    EXPECT_FLOAT_EQ(camera.roll, 20.0f);
    // About world Y: heights are kept, and the vectors stay orthonormal.
    EXPECT_NEAR(camera.front.y, front.y, 1e-6f);
    EXPECT_NEAR(camera.up.y, up.y, 1e-6f);
    EXPECT_NEAR(glm::dot(camera.front, camera.up), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(camera.front, camera.right), 0.0f, 1e-5f);
    // A yaw about the camera's own (rolled) up would have changed front.y.
    const float s = std::sin(10.0f * degreesToRadians);
    const float c = std::cos(10.0f * degreesToRadians);
    expectNear(camera.front, {front.x * c + front.z * s, front.y, front.z * c - front.x * s});
}

TEST(CameraTurns, PitchGoesOverTheTop)
{
    FreeCamera camera;
    for (int i = 0; i < 10; ++i) {
        camera.rotatePitch(10.0f);
    }
    EXPECT_FLOAT_EQ(camera.pitch, 100.0f);
    // 100 degrees up from -Z: the view points up and backwards, up points backwards.
    EXPECT_GT(camera.front.y, 0.9f);
    EXPECT_GT(camera.front.z, 0.0f);
    EXPECT_GT(camera.up.z, 0.9f);
    expectNear(camera.right, {1.0f, 0.0f, 0.0f});
}

TEST(CameraTurns, AnglesAreRunningSumsNeverWrapped)
{
    FreeCamera camera;
    for (int i = 0; i < 40; ++i) {
        camera.rotateYaw(90.0f);
    }
    EXPECT_FLOAT_EQ(camera.yaw, 3600.0f);
    expectNear(camera.front, {0.0f, 0.0f, -1.0f}, 1e-4f);

    camera.turnTo(-962.48f, 12.5f, 356.88f);
    EXPECT_FLOAT_EQ(camera.yaw, -962.48f);
    EXPECT_FLOAT_EQ(camera.pitch, 12.5f);
    EXPECT_FLOAT_EQ(camera.roll, 356.88f);
    camera.resetOrientation();
    EXPECT_EQ(camera.yaw, 0.0f);
    EXPECT_EQ(camera.front, glm::vec3(0.0f, 0.0f, -1.0f));
}

TEST(FreeCameraStart, LooksAtTheArenaFrom100Units)
{
    const FreeCamera camera;
    EXPECT_EQ(camera.position, glm::vec3(0.0f, 0.0f, 100.0f));
    EXPECT_EQ(camera.front, glm::vec3(0.0f, 0.0f, -1.0f));
    const glm::mat4 view = camera.viewMatrix();
    const glm::vec4 centre = view * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    expectNear(glm::vec3(centre), {0.0f, 0.0f, -100.0f});
}

// Through the view and the projection, what the camera faces is in the middle
// of the picture, its up is up and its right is right; the picture spans 45
// degrees from bottom to top at the window's shape, and the far landscape
// stays inside the depth range.
TEST(CameraPicture, WhatTheCameraFacesLandsWhereTheViewerExpectsIt)
{
    FreeCamera camera;
    camera.position = {10.0f, -5.0f, 40.0f};
    camera.turnTo(30.0f, -20.0f, 15.0f);
    AspectRatio aspectRatio;
    const float aspect = aspectRatio.update(1024, 768);
    EXPECT_FLOAT_EQ(aspect, 1024.0f / 768.0f);
    EXPECT_FLOAT_EQ(aspectRatio.update(1024, 0), aspect) << "a minimised window keeps the last shape";
    const glm::mat4 clip = sceneProjection(aspect) * camera.viewMatrix();
    const auto onScreen = [&](const glm::vec3& world) {
        const glm::vec4 c = clip * glm::vec4(world, 1.0f);
        EXPECT_GT(c.w, 0.0f) << "in front of the camera";
        return glm::vec3(c) / c.w;
    };
    const float halfHeight = std::tan(22.5f * degreesToRadians);  // half of the 45 degree field
    const float d = 100.0f;
    const glm::vec3 ahead = camera.position + d * camera.front;
    expectNear(onScreen(ahead) * glm::vec3(1, 1, 0), {0.0f, 0.0f, 0.0f}, 1e-4f);
    expectNear(onScreen(ahead + d * halfHeight * camera.up) * glm::vec3(1, 1, 0), {0.0f, 1.0f, 0.0f}, 1e-4f);
    expectNear(onScreen(ahead + d * halfHeight * aspect * camera.right) * glm::vec3(1, 1, 0), {1.0f, 0.0f, 0.0f},
               1e-4f);
    // The landscape's far edge, some 1500 units off, is not cut away.
    EXPECT_LT(onScreen(camera.position + 1500.0f * camera.front).z, 1.0f);
    EXPECT_GT(onScreen(camera.position + 1.0f * camera.front).z, -1.0f);
}

struct KeysCase {
    const char* name;
    MovementKeys keys;
    glm::vec3 moved;  // from (0, 0, 100) in 0.02 s at 50 units/s
    float roll;
};

class FreeCameraKeys : public ::testing::TestWithParam<KeysCase> {};

TEST_P(FreeCameraKeys, MoveOneUnitPerKeyIn20Milliseconds)
{
    const KeysCase& c = GetParam();
    FreeCamera camera;
    camera.move(c.keys, 0.02);
    expectNear(camera.position, glm::vec3{0.0f, 0.0f, 100.0f} + c.moved);
    EXPECT_NEAR(camera.roll, c.roll, 1e-5f);
    // The picture rolls with the angle: up tips towards the right for a
    // positive roll, and right stays square to the view and to up.
    EXPECT_NEAR(camera.up.x, std::sin(c.roll * degreesToRadians), 1e-5f);
    expectNear(camera.right, glm::cross(camera.front, camera.up));
}

const KeysCase keysCases[] = {
    {"W", {.forward = true}, {0, 0, -1}, 0},
    {"WAndD", {.forward = true, .right = true}, {1, 0, -1}, 0},
    {"WAndSCancel", {.forward = true, .backward = true}, {0, 0, 0}, 0},
    {"AAndDCancel", {.left = true, .right = true}, {0, 0, 0}, 0},
    {"QRollsLeft", {.rollLeft = true}, {0, 0, 0}, -1.0f},
    {"ERollsRight", {.rollRight = true}, {0, 0, 0}, 1.0f},
};
INSTANTIATE_TEST_SUITE_P(, FreeCameraKeys, ::testing::ValuesIn(keysCases), testing::CaseName{});

TEST(FreeCameraMouse, TenPixelsRightTurnsRightByPointEightDegrees)
{
    FreeCamera camera;
    MouseTracker mouse;
    const auto first = mouse.move(512.3, 384.7);
    camera.processMouseMovement(first.x, first.y);
    EXPECT_NEAR(camera.yaw, 0.0f, 1e-4f) << "the first event does not turn the camera";
    const auto second = mouse.move(522.3, 384.7);
    EXPECT_NEAR(second.x, 10.0, 1e-4);
    EXPECT_NEAR(second.y, 0.0, 1e-4);
    camera.processMouseMovement(second.x, second.y);
    EXPECT_NEAR(camera.yaw, -0.8f, 1e-4f);
    EXPECT_NEAR(camera.pitch, 0.0f, 1e-4f);
    EXPECT_GT(camera.front.x, 0.0f) << "turned to the right";

    const auto up = mouse.move(522.3, 374.7);  // window y grows downwards
    EXPECT_NEAR(up.y, 10.0, 1e-4);
}

TEST(Keyframes, LinesAsTheTableTakesThem)
{
    std::ostringstream out;
    KeyframeListing listing(out);
    listing.nextPath();  // C before any SPACE
    FreeCamera camera;
    listing.keyframe(camera);
    camera.position = {-42.887f, 6.913f, 420.643f};
    camera.yaw = -11.84f;
    camera.pitch = -4.8f;
    listing.keyframe(camera);
    listing.nextPath();
    listing.keyframe(camera);
    EXPECT_EQ(out.str(),
              "},\n{\n"
              "\t{\n"
              "\t{ glm::vec3(0.000f, 0.000f, 100.000f), glm::vec3(0.000f, 0.000f, 0.000f), 0.005 },\n"
              "\t{ glm::vec3(-42.887f, 6.913f, 420.643f), glm::vec3(348.160f, 355.200f, 0.000f), 0.005 },\n"
              "},\n{\n"
              "\t{ glm::vec3(-42.887f, 6.913f, 420.643f), glm::vec3(348.160f, 355.200f, 0.000f), 0.005 },\n");
    out << 1.5;
    EXPECT_TRUE(out.str().ends_with("1.500")) << "the stream keeps the fixed format";
}

struct WrapCase {
    const char* name;
    float degrees;
    const char* printed;
};

class PrintedAngles : public ::testing::TestWithParam<WrapCase> {};

// Whatever the running sum, a row prints the angle within one turn, with the
// three decimals of the table, never as 360.000 or -0.000.
TEST_P(PrintedAngles, AreWithinOneTurn)
{
    const WrapCase& c = GetParam();
    for (int axis = 0; axis < 3; ++axis) {
        FreeCamera camera;
        camera.position = {1.0f, 2.0f, 3.0f};
        float* angles[] = {&camera.yaw, &camera.pitch, &camera.roll};
        *angles[axis] = c.degrees;
        std::string expected[] = {"0.000f", "0.000f", "0.000f"};
        expected[axis] = std::string(c.printed) + "f";
        std::ostringstream out;
        KeyframeListing listing(out);
        listing.keyframe(camera);
        EXPECT_EQ(out.str(), "\t{\n\t{ glm::vec3(1.000f, 2.000f, 3.000f), glm::vec3(" + expected[0] + ", " +
                                 expected[1] + ", " + expected[2] + "), 0.005 },\n")
            << "angle " << axis;
    }
}

const WrapCase wrapCases[] = {
    {"WithinOneTurn", 179.883f, "179.883"},
    {"OneTurnOn", 539.883f, "179.883"},
    {"TenTurnsOn", 3612.5f, "12.500"},
    {"NegativeWithinOneTurn", -90.0f, "270.000"},
    {"NegativeOneTurnOn", -539.883f, "180.117"},
    {"NegativeWholeTurns", -720.0f, "0.000"},
    {"WholeTurn", 360.0f, "0.000"},
    {"JustUnderAWholeTurn", 359.9996f, "0.000"},
    {"JustUnderNothing", -0.0004f, "0.000"},
    {"NegativeZero", -0.0f, "0.000"},
    {"JustUnderNothingPrinted", -0.001f, "359.999"},
};
INSTANTIATE_TEST_SUITE_P(, PrintedAngles, ::testing::ValuesIn(wrapCases), testing::CaseName{});

// The largest difference between two view matrices' entries: their turn
// (the upper 3 x 3) apart from their shift, which grows with the distance
// from the origin.
struct ViewDifference {
    float turn = 0.0f;
    float shift = 0.0f;
};

ViewDifference difference(const glm::mat4& a, const glm::mat4& b)
{
    ViewDifference d;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 3; ++row) {
            float& worst = column < 3 ? d.turn : d.shift;
            worst = std::max(worst, std::fabs(a[column][row] - b[column][row]));
        }
    }
    return d;
}

void expectSameView(const Camera& taken, const Camera& view)
{
    EXPECT_EQ(taken.position, view.position);
    const ViewDifference d = difference(taken.viewMatrix(), view.viewMatrix());
    EXPECT_LT(d.turn, 2e-5f);
    EXPECT_LT(d.shift, 2e-5f * (1.0f + glm::length(view.position)));
}

struct PoseCase {
    const char* name;
    glm::vec3 position;
    glm::vec3 angles;  // yaw, pitch, roll turned to from the world orientation
};

class FreeCameraTakesAPose : public ::testing::TestWithParam<PoseCase> {};

// F flies from the scripted camera's view: the free camera's first picture is
// the one the script showed.
TEST_P(FreeCameraTakesAPose, AndShowsTheSamePicture)
{
    const PoseCase& c = GetParam();
    Camera view;
    view.position = c.position;
    view.turnTo(c.angles.x, c.angles.y, c.angles.z);
    FreeCamera taken;
    taken.rotateYaw(77.0f);  // wherever it looked before
    taken.rotateRoll(-30.0f);
    taken.takePose(view);
    expectSameView(taken, view);
    // Flying on turns from there: the mouse still yaws about the vertical.
    const float heightBefore = taken.front.y;
    taken.processMouseMovement(10.0, 0.0);
    EXPECT_NEAR(taken.front.y, heightBefore, 1e-5f);
}

const PoseCase poseCases[] = {
    {"Level", {0.0f, 0.0f, 100.0f}, {30.0f, 0.0f, 0.0f}},
    {"YawBeyondOneTurn", {-42.887f, 6.913f, 420.643f}, {539.883f, -12.0f, 0.0f}},
    {"NegativeYawAndARoll", {10.0f, -5.0f, 40.0f}, {-962.48f, 12.5f, 356.88f}},
    {"NearlyStraightUp", {5.0f, -20.0f, 5.0f}, {45.0f, 89.9f, 0.0f}},
    {"NearlyStraightDownRolled", {0.0f, 150.0f, 0.0f}, {-120.0f, -89.95f, 10.0f}},
    {"StraightDown", {0.0f, 150.0f, 0.0f}, {200.0f, -90.0f, 0.0f}},
    {"OverTheTop", {-60.0f, 3.0f, -80.0f}, {10.0f, 100.0f, 0.0f}},
    {"UpsideDown", {70.0f, -21.0f, -110.0f}, {-206.0f, -4.0f, 180.0f}},
};
INSTANTIATE_TEST_SUITE_P(, FreeCameraTakesAPose, ::testing::ValuesIn(poseCases), testing::CaseName{});

// The script's own views, built of many small turns (whose angles' running
// sums no longer give the view), are taken as they are.
TEST(FreeCameraTakesTheScriptsPose, AnywhereInTheSong)
{
    for (const double p : {0.004, 0.1, 0.3, 0.52, 0.745, 0.9, 0.999}) {
        SCOPED_TRACE("at " + std::to_string(p));
        AutomaticCamera script;
        for (double q = 0.0; q < p; q += 1.0 / 4096.0) {
            script.update(q);
        }
        script.update(p);
        FreeCamera taken;
        taken.takePose(script);
        expectSameView(taken, script);
    }
}

}  // namespace
}  // namespace velmora
