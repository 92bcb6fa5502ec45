// An off-screen image to draw into: one framebuffer with a colour texture and a
// depth texture of the same size, either plain 2D or 4-sample multisampled.
//
// Plain targets are read back as textures by later passes (depth included,
// hence a depth texture rather than a renderbuffer); multisampled ones are only
// resolved with a blit. The frame remakes its targets between frames when the
// window's framebuffer changes size.
#pragma once

#include "render/GlHandle.h"

#include <stdexcept>
#include <string>

namespace velmora {

// A frame target the driver could not make: incomplete, or out of memory.
// The message is the one line the program prints before it gives up.
class FrameTargetError : public std::runtime_error {
public:
    FrameTargetError(const std::string& name, GLuint width, GLuint height);
};

// Checks the framebuffer bound to GL_FRAMEBUFFER after `name` was attached to
// it: throws FrameTargetError when it is not complete or when the driver ran
// out of memory making its images (the error is taken off the error queue).
void checkFrameTarget(const std::string& name, GLuint width, GLuint height);

class RenderTarget {
public:
    // Throws FrameTargetError when the attachments do not make a complete
    // framebuffer. Leaves framebuffer 0 bound.
    // A multisampled target takes `samples` samples a pixel.
    RenderTarget(std::string name, GLuint targetWidth, GLuint targetHeight, GLenum internalFormat, GLenum componentType,
                 bool multisampled, GLsizei samples = 4);

    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    RenderTarget(RenderTarget&&) noexcept = default;
    RenderTarget& operator=(RenderTarget&&) noexcept = default;
    ~RenderTarget() = default;

    // The same target made again at another size (and sample count), with
    // new names; nothing happens when both are its own. On a
    // FrameTargetError the target is left as it was.
    void resize(GLuint targetWidth, GLuint targetHeight);
    void resize(GLuint targetWidth, GLuint targetHeight, GLsizei samples);
    GLsizei samples() const { return samples_; }

    // Viewport to the whole target, bind it for reading and drawing, clear
    // colour to opaque black and depth to the current clear depth (depth
    // writes are switched on for that).
    void bindAndClear() const;

    GLuint framebuffer() const { return framebuffer_.id(); }
    GLuint colorTexture() const { return colorTexture_.id(); }
    GLuint depthTexture() const { return depthTexture_.id(); }

    GLuint width() const { return width_; }
    GLuint height() const { return height_; }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    GLuint width_;
    GLuint height_;
    GLenum internalFormat_;
    GLenum componentType_;
    bool multisampled_;
    GLsizei samples_;
    GlTexture colorTexture_;
    GlTexture depthTexture_;
    GlFramebuffer framebuffer_;
};

}  // namespace velmora
