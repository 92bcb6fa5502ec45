// Render target set-up: texture storage, sampling state and attachments.
#include "render/RenderTarget.h"

#include <utility>

namespace velmora {
FrameTargetError::FrameTargetError(const std::string& name, GLuint width, GLuint height)
    : std::runtime_error("Failed to create the frame target '" + name + "' of " + std::to_string(width) + " x " +
                         std::to_string(height) + " pixels")
{}

// Works on whatever is bound to GL_FRAMEBUFFER, so callers attach first and call this before
// unbinding. The name and size serve only the message. The error queue is emptied in the process,
// which means an out-of-memory error still pending from an earlier GL call also counts as a
// failure here, while other error codes are discarded.
void checkFrameTarget(const std::string& name, GLuint width, GLuint height)
{
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    bool outOfMemory = false;
    // One glGetError call returns a single recorded error, so it is asked until nothing is left.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        outOfMemory = outOfMemory || error == GL_OUT_OF_MEMORY;
    }
    if (!complete || outOfMemory) {
        // Binding 0 first keeps the promise that no half-made target stays bound when the
        // exception unwinds the caller's objects.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        throw FrameTargetError(name, width, height);
    }
}

// Makes both textures, attaches them to a new framebuffer and checks the result last. If the check
// throws, the members built so far are destroyed with the unfinished object.
RenderTarget::RenderTarget(std::string name, GLuint targetWidth, GLuint targetHeight, GLenum internalFormat,
                           GLenum componentType, bool multisampled, GLsizei samples)
    : name_(std::move(name)),
      width_(targetWidth),
      height_(targetHeight),
      internalFormat_(internalFormat),
      componentType_(componentType),
      multisampled_(multisampled),
      samples_(samples)
{
    const auto sizeX = static_cast<GLsizei>(width_);
    const auto sizeY = static_cast<GLsizei>(height_);
    colorTexture_ = makeTexture();
    depthTexture_ = makeTexture();

    // The attach calls below must name the same target the textures were bound to, so it is chosen
    // once for both kinds.
    const GLenum textureTarget = multisampled ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D;
    if (!multisampled) {
        glBindTexture(GL_TEXTURE_2D, colorTexture_.id());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // GL's default minifying filter expects mipmaps; with only level 0 present, the texture
        // would be incomplete when sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The null pointer reserves storage without filling it, so the contents are undefined
        // until the target is cleared or drawn.
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), sizeX, sizeY, 0, GL_RGBA, componentType,
                     nullptr);

        glBindTexture(GL_TEXTURE_2D, depthTexture_.id());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, sizeX, sizeY, 0, GL_DEPTH_COMPONENT, componentType, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Reads beyond the edge see the far plane, so passes that march past
        // the image find nothing in front of them there.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        const GLfloat farDepth[] = {1.0f, 1.0f, 1.0f, 1.0f};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farDepth);

        glBindTexture(GL_TEXTURE_2D, 0);
    } else {
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, colorTexture_.id());
        // Multisample textures take no filter or wrap settings. Colour and depth must agree in
        // sample count and in the fixed-locations flag, or the framebuffer is incomplete.
        glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples_, internalFormat, sizeX, sizeY, GL_FALSE);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);

        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, depthTexture_.id());
        glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples_, GL_DEPTH_COMPONENT, sizeX, sizeY, GL_FALSE);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    }

    framebuffer_ = makeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, textureTarget, colorTexture_.id(), 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, textureTarget, depthTexture_.id(), 0);
    // Named for a frame capture (apitrace, RenderDoc) as in the messages.
    glObjectLabel(GL_FRAMEBUFFER, framebuffer_.id(), -1, name_.c_str());
    glObjectLabel(GL_TEXTURE, colorTexture_.id(), -1, (name_ + " colour").c_str());
    glObjectLabel(GL_TEXTURE, depthTexture_.id(), -1, (name_ + " depth").c_str());
    checkFrameTarget(name_, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::resize(GLuint targetWidth, GLuint targetHeight)
{
    resize(targetWidth, targetHeight, samples_);
}

// The new target is fully constructed before it is moved over this one, so a throw changes nothing
// here. After a real resize, texture and framebuffer names fetched earlier are stale and must be
// asked for again. The sample count is compared for plain targets too: going from 4 to 8 remakes
// one even at the same size.
void RenderTarget::resize(GLuint targetWidth, GLuint targetHeight, GLsizei samples)
{
    if (targetWidth == width_ && targetHeight == height_ && samples == samples_) {
        return;
    }
    *this = RenderTarget(name_, targetWidth, targetHeight, internalFormat_, componentType_, multisampled_, samples);
}

void RenderTarget::bindAndClear() const
{
    // glClear ignores the viewport; it is set for the draws that follow.
    glViewport(0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_));
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glDepthMask(GL_TRUE);  // a clear of depth writes through the depth mask
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace velmora
