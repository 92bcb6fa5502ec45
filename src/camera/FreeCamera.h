// The camera steered by hand: W, A, S, D move along the view and its right
// vector, Q and E roll, the mouse turns yaw and pitch.
#pragma once

#include "camera/Camera.h"

namespace velmora {

class FreeCamera : public Camera {
public:
    FreeCamera();

    // Stands where `view` stands and looks the way it looks, so the picture
    // stays the same: yaw and pitch from its viewing direction, then the roll
    // that brings its up vector. The angles start over from there (the
    // running sums of `view` are not taken: its turns need not add up to them).
    void takePose(const Camera& view);

    // Moves by the keys held (W, A, S, D, Q, E) for `deltaTime` seconds.
    void processKeyboard(const MovementKeys& keys, double deltaTime) override;
    void processMouseMovement(double xoffset, double yoffset) override;

    // One frame of keyboard movement, `dt` seconds long.
    void move(const MovementKeys& keys, double dt);

    float movementSpeed = 50.0f;     // world units per second
    float mouseSensitivity = 0.08f;  // degrees per pixel
    float rollSpeed = 50.0f;         // degrees per second
};

}  // namespace velmora
