#include "camera/FreeCamera.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace velmora {

FreeCamera::FreeCamera()
{
    // Looks along -Z at the arena's centre from 100 units away.
    position = glm::vec3{0.0f, 0.0f, 100.0f};
    turnTo(0.0f, 0.0f, 0.0f);
}

void FreeCamera::takePose(const Camera& view)
{
    position = view.position;
    resetOrientation();
    // A yaw of a turns -Z to (-sin a, 0, -cos a); a pitch of b then lifts it
    // to (-sin a cos b, sin b, -cos a cos b). atan2 on both keeps a view
    // near the vertical as exact as any other.
    const glm::vec3 f = view.front;
    const float level = std::hypot(f.x, f.z);
    const float turned = std::atan2(-f.x, -f.z) / degreesToRadians;
    const float lifted = std::atan2(f.y, level) / degreesToRadians;
    rotateYaw(turned);
    rotatePitch(lifted);
    // Straight up or down the yaw is arbitrary; the roll about the view then
    // turns this up vector onto the one asked for, whichever yaw was taken.
    const float rolled = std::atan2(glm::dot(front, glm::cross(up, view.up)), glm::dot(up, view.up));
    rotateRoll(rolled / degreesToRadians);
}

void FreeCamera::processKeyboard(const MovementKeys& keys, double deltaTime)
{
    move(keys, deltaTime);
}

void FreeCamera::move(const MovementKeys& keys, double dt)
{
    // Each key acts on its own, so opposite keys cancel.
    const float step = static_cast<float>(dt) * movementSpeed;
    if (keys.forward) {
        position += front * step;
    }
    if (keys.backward) {
        position -= front * step;
    }
    if (keys.left) {
        position -= right * step;
    }
    if (keys.right) {
        position += right * step;
    }
    if (keys.rollLeft) {
        rotateRoll(static_cast<float>(-(static_cast<double>(rollSpeed) * dt)));
    }
    if (keys.rollRight) {
        rotateRoll(static_cast<float>(static_cast<double>(rollSpeed) * dt));
    }
}

void FreeCamera::processMouseMovement(double xoffset, double yoffset)
{
    // Moving the mouse right turns the view right (a negative yaw).
    rotateYaw(static_cast<float>(-(static_cast<double>(mouseSensitivity) * xoffset)));
    rotatePitch(static_cast<float>(static_cast<double>(mouseSensitivity) * yoffset));
}

}  // namespace velmora
