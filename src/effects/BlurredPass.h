// What the glow and the light shafts have in common: a full-screen pass at a
// fraction of the window's size into a target of its own, softened by the
// ping-pong blur, with the window's viewport and framebuffer restored after.
#pragma once

#include "effects/PingPongBlur.h"
#include "render/RenderTarget.h"

#include <memory>

namespace velmora {

class BlurredPass {
public:
    // Sized from the window at construction: width / scale, height / scale.
    explicit BlurredPass(float scale);

    // Viewport and framebuffer of the target, cleared to black.
    void begin();
    // Blurs what was drawn since begin; unbinds unit 0's texture, restores
    // the window viewport and binds the default framebuffer.
    void finish();

    GLuint resultTexture() const { return blur_->resultTexture(); }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    float scale_;
    int width_;
    int height_;
    std::unique_ptr<RenderTarget> target_;
    std::unique_ptr<PingPongBlur> blur_;
};

}  // namespace velmora
