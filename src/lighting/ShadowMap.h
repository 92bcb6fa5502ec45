// The sun's shadow map: the scene's depth seen from the directional light,
// redrawn every frame into one 8192 x 8192 depth texture (about 20 texels per
// world unit over the light's 400 x 400 square).
#pragma once

#include "core/FrameInputs.h"
#include "render/GlHandle.h"
#include "render/PassState.h"
#include "render/ShaderProgram.h"

#include <glm/mat4x4.hpp>

#include <memory>

namespace velmora {

class Model;

inline constexpr GLsizei shadowMapSize = 8192;

class ShadowMap {
public:
    ShadowMap();

    // Depth only, into the whole map: tested, written, back faces culled.
    PassState passState() const;

    // Applies the pass state, clears the map and sets the light's matrices and
    // the bricks' arrival (falling bricks cast the shadow of where they are).
    void begin(const FrameInputs& frame);

    void drawModel(const Model& model);
    // The first mesh once per instance, placed by the brick instance offsets.
    void drawInstanced(const Model& model, GLsizei count);

    GLuint depthTexture() const { return depthTexture_.id(); }
    GLuint framebuffer() const { return framebuffer_.id(); }

private:
    GlFramebuffer framebuffer_;
    GlTexture depthTexture_;
    std::unique_ptr<ShaderProgram> program_;
};

}  // namespace velmora
