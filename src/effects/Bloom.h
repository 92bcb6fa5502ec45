// Glow: the bright parts of the scene, picked by a bright pass into a target
// of their own and softened by the ping-pong blur. The compositor adds the
// result to the picture.
#pragma once

#include "effects/PingPongBlur.h"
#include "render/RenderTarget.h"

#include <memory>

namespace velmora {

class Bloom {
public:
    Bloom();

    // Leaves the glow in the blur's result texture; restores the window
    // viewport and the default framebuffer.
    void apply(GLuint sceneTexture);

    GLuint resultTexture() const { return blur_->resultTexture(); }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    float scale_ = 1.0f;
    std::unique_ptr<RenderTarget> target_;
    std::unique_ptr<PingPongBlur> blur_;
    std::unique_ptr<ShaderProgram> program_;
    int width_;
    int height_;
};

}  // namespace velmora
