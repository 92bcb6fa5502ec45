// The one viewpoint of the renderer. The orientation is three vectors turned
// step by step by yaw, pitch and roll, with the turned angles kept as plain
// running sums in degrees (never wrapped, never clamped), so that flight paths
// can be written as continuous angle tracks.
#pragma once

#include "core/Angles.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace velmora {

// The movement keys held in one frame.
struct MovementKeys {
    bool forward = false;    // W
    bool backward = false;   // S
    bool left = false;       // A
    bool right = false;      // D
    bool rollLeft = false;   // Q
    bool rollRight = false;  // E
};

class Camera {
public:
    Camera() = default;
    virtual ~Camera() = default;
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // Per frame, with the song position (the fraction of the song played):
    // the automatic camera flies to where the flight stands there. Gives the
    // frame's fade to gray, 0..1 (always 0 for a camera without a flight).
    virtual float update(double /*songPosition*/) { return 0.0f; }
    // Per frame: the keys held and the frame's length in seconds (only the
    // free camera moves by them).
    virtual void processKeyboard(const MovementKeys& /*keys*/, double /*deltaTime*/) {}
    // Per cursor event, offsets in pixels (y positive upwards).
    virtual void processMouseMovement(double /*xoffset*/, double /*yoffset*/) {}

    // About the world Y axis (positive turns left), whatever the roll or pitch.
    void rotateYaw(float degrees);
    // About the current right vector (positive looks up); not limited.
    void rotatePitch(float degrees);
    // About the current viewing direction (positive tips up towards right).
    void rotateRoll(float degrees);

    // Turns to absolute angles by rotating by the differences: yaw, pitch, roll.
    void turnTo(float targetYaw, float targetPitch, float targetRoll);

    // Back to the world orientation with all three angles 0.
    void resetOrientation();

    glm::mat4 viewMatrix() const;

    const glm::vec3 worldUp{0.0f, 1.0f, 0.0f};
    const glm::vec3 worldFront{0.0f, 0.0f, -1.0f};
    const glm::vec3 worldRight{1.0f, 0.0f, 0.0f};
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    glm::vec3 up = worldUp;
    glm::vec3 front = worldFront;
    glm::vec3 right = worldRight;
};

}  // namespace velmora
