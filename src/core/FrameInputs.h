// Everything one frame is drawn from, gathered once by the render thread
// before the first pass: the camera, the song, the lights, what is visible and
// where the game stands. The passes read these values and nothing else of the
// program's state.
#pragma once

#include "core/HitRecords.h"
#include "core/Lights.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <vector>

namespace velmora {

struct FrameInputs {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};

    double songPosition = 0.0;  // the fraction of the song played, [0, 1]
    int brickLevel = 0;         // how far the bricks' arrival has come
    float grayness = 0.0f;      // the fade to gray around the cuts, 0..1

    DirectionalLight sun;
    std::array<SpotLight, spotLightCount> spotLights{};
    bool spotLightsOn = false;

    // What the shadow and lit passes draw besides the landscape.
    bool bricksVisible = false;
    bool ballAndPaddleVisible = false;
    int brickCount = 0;  // standing bricks, as uploaded to the instance buffer
    glm::vec3 ballPosition{0.0f};
    glm::vec3 paddlePosition{0.0f};

    // The ripples each force-field wall shows: (u, v, age in seconds).
    std::array<std::vector<glm::vec3>, recordedWallCount> wallRipples;

    // The window's framebuffer this frame, in pixels.
    int width = 0;
    int height = 0;
};

}  // namespace velmora
