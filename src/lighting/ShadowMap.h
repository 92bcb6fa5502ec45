// The sun's shadow map: the scene's depth seen from the directional light,
// redrawn every frame into one square depth texture, 8192 texels a side at
// full quality (about 20 texels per world unit over the light's 400 x 400
// square); the lower quality levels use smaller maps.
#pragma once

#include "core/FrameInputs.h"
#include "render/GlHandle.h"
#include "render/PassState.h"
#include "render/ShaderProgram.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <vector>

namespace velmora {

class Model;

// The full-quality map's side.
inline constexpr GLsizei shadowMapSize = 8192;

class ShadowMap {
public:
    // Its programs, for rebuilding them in place when their files change.
    explicit ShadowMap(ProgramSet& programs, GLsizei size = shadowMapSize);

    // The map made again at another size (nothing happens at its own size);
    // throws FrameTargetError, keeping the old map, when it cannot be made.
    void resize(GLsizei size);
    GLsizei size() const { return size_; }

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
    GLsizei size_ = 0;
    GlFramebuffer framebuffer_;
    GlTexture depthTexture_;
    std::unique_ptr<ShaderProgram> program_;
};

}  // namespace velmora
