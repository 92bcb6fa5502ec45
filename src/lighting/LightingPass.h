// The lit pass: the scene's models shaded with Phong lighting from the sun and
// the four spot lights, with the sun's shadows, into a 4-sample HDR target.
#pragma once

#include "render/RenderTarget.h"
#include "render/ShaderProgram.h"

#include <glm/mat4x4.hpp>

#include <memory>

namespace velmora {

class Model;

class LightingPass {
public:
    // The target has the window's size at start-up and keeps it.
    LightingPass(GLuint width, GLuint height);

    // Binds and clears the target, makes the program current and sets every
    // per-frame uniform: lights, camera, matrices, the shadow map on unit 2
    // (which stays the active unit).
    void begin(const glm::mat4& view, const glm::mat4& projection, GLuint shadowDepthTexture);

    void drawModel(Model& model, bool isALight);
    // The brick field: the first mesh once per standing brick.
    void drawInstanced(Model& model, GLsizei count);

    RenderTarget& target() { return *target_; }

private:
    std::unique_ptr<ShaderProgram> program_;
    std::unique_ptr<RenderTarget> target_;
};

}  // namespace velmora
