// Keyframe capture: while flying the free camera, releasing SPACE prints the
// camera as one row of a flight-path table and releasing C closes the path and
// opens the next, so captured rows can be pasted straight into the table. The
// angles are printed in [0, 360), whatever the camera's running sums.
#pragma once

#include <glm/vec3.hpp>

#include <ostream>

namespace velmora {

class Camera;

class KeyframeListing {
public:
    explicit KeyframeListing(std::ostream& out) : out_(out) {}

    // SPACE released: the opening line once, then the camera's row. The first
    // call switches the stream to fixed notation with three decimals, for good.
    void keyframe(const Camera& camera);

    // C released: closes the current path and opens the next.
    void nextPath();

    bool blockHeaderPending = true;

private:
    std::ostream& out_;
};

// An angle as a row prints it: to the thousandth, then wrapped into [0, 360)
// (so 359.9996 prints as 0.000, never as 360.000).
double printedAngle(float degrees);

// Turns cursor positions into offsets: x positive to the right, y positive
// upwards (window y grows downwards). The first event gives (in effect) zero.
struct MouseTracker {
    bool firstMouse = true;
    float lastX = 0.0f;
    float lastY = 0.0f;

    struct Offsets {
        double x;
        double y;
    };
    Offsets move(double xpos, double ypos);
};

}  // namespace velmora
