#include "camera/FreeCamera.h"

namespace velmora {

FreeCamera::FreeCamera()
{
    // Looks along -Z at the arena's centre from 100 units away.
    position = glm::vec3{0.0f, 0.0f, 100.0f};
    turnTo(0.0f, 0.0f, 0.0f);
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
