/*
 * Holds the view as three direction vectors and turns them in increments. Each turn adds its
 * degrees to a running sum and rotates the vectors from where they stand, so viewMatrix, which
 * reads the vectors and not the sums, depends on the order of the turns too.
 */
#include "camera/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace velmora {
namespace {

glm::vec3 turnAboutWorldY(const glm::vec3& v, float c, float s)
{
    return {v.x * c + v.z * s, v.y, v.z * c - v.x * s};
}

glm::vec3 apply(const glm::mat4& rotation, const glm::vec3& v)
{
    // With w = 0 a direction is rotated but never translated.
    return glm::vec3(rotation * glm::vec4(v, 0.0f));
}

}  // namespace

void Camera::rotateYaw(float degrees)
{
    yaw += degrees;
    const float theta = degrees * degreesToRadians;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    front = turnAboutWorldY(front, c, s);
    up = turnAboutWorldY(up, c, s);
    right = turnAboutWorldY(right, c, s);
}

void Camera::rotatePitch(float degrees)
{
    pitch += degrees;
    // right is the axis, so the turn leaves it unchanged and only the other two vectors follow.
    const glm::mat4 rotation = glm::rotate(glm::mat4(1.0f), degrees * degreesToRadians, right);
    front = apply(rotation, front);
    up = apply(rotation, up);
}

void Camera::rotateRoll(float degrees)
{
    roll += degrees;
    const glm::mat4 rotation = glm::rotate(glm::mat4(1.0f), degrees * degreesToRadians, front);
    right = apply(rotation, right);
    up = apply(rotation, up);
}

void Camera::turnTo(float targetYaw, float targetPitch, float targetRoll)
{
    // The difference is taken from the running sum, so going from 350 to 10 turns by -340, not by
    // +20.
    rotateYaw(targetYaw - yaw);
    rotatePitch(targetPitch - pitch);
    rotateRoll(targetRoll - roll);
}

void Camera::resetOrientation()
{
    up = worldUp;
    front = worldFront;
    right = worldRight;
    yaw = 0.0f;
    pitch = 0.0f;
    roll = 0.0f;
}

glm::mat4 Camera::viewMatrix() const
{
    return glm::lookAt(position, position + front, up);
}

}  // namespace velmora
