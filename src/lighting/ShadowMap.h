// The sun's shadow map: the scene's depth seen from the directional light,
// redrawn every frame into one 8192 x 8192 depth texture (about 20 texels per
// world unit over the light's 400 x 400 square).
#pragma once

#include "render/GlHandle.h"
#include "render/ShaderProgram.h"

#include <glm/mat4x4.hpp>

#include <memory>

namespace velmora {

class Model;

inline constexpr GLsizei shadowMapSize = 8192;

class ShadowMap {
public:
    ShadowMap();

    // Makes the map the render target, clears it and sets the light's matrices.
    // Leaves the map's framebuffer bound and an 8192 x 8192 viewport: the frame
    // restores both before the next pass.
    void begin(const glm::mat4& view, const glm::mat4& projection);

    void drawModel(Model& model);
    // The first mesh once per instance, placed by the brick instance offsets.
    void drawInstanced(Model& model, GLsizei count);

    GLuint depthTexture() const { return depthTexture_.id(); }
    GLuint framebuffer() const { return framebuffer_.id(); }

private:
    GlFramebuffer framebuffer_;
    GlTexture depthTexture_;
    std::unique_ptr<ShaderProgram> program_;
};

}  // namespace velmora
