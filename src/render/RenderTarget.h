// An off-screen image to draw into: one framebuffer with a colour texture and a
// depth texture of the same size, either plain 2D or 4-sample multisampled.
//
// Plain targets are read back as textures by later passes (depth included,
// hence a depth texture rather than a renderbuffer); multisampled ones are only
// resolved with a blit. Sizes are fixed at construction and never follow
// window resizes.
#pragma once

#include "render/GlHandle.h"

namespace velmora {

class RenderTarget {
public:
    // Prints "FRAMEBUFFER INITIALIZATION FAILED" when the attachments do not
    // make a complete framebuffer; the object is made anyway. Leaves
    // framebuffer 0 bound.
    RenderTarget(GLuint targetWidth, GLuint targetHeight, GLenum internalFormat, GLenum componentType,
                 bool multisampled);

    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    RenderTarget(RenderTarget&&) noexcept = default;
    ~RenderTarget() = default;

    // Viewport to the whole target, bind it for reading and drawing, clear
    // colour to opaque black and depth to the current clear depth (depth
    // writes are switched on for that).
    void bindAndClear() const;

    GLuint framebuffer() const { return framebuffer_.id(); }
    GLuint colorTexture() const { return colorTexture_.id(); }
    GLuint depthTexture() const { return depthTexture_.id(); }

    const GLuint width;
    const GLuint height;

private:
    GlTexture colorTexture_;
    GlTexture depthTexture_;
    GlFramebuffer framebuffer_;
};

}  // namespace velmora
