/*
 * Blurs a texture by drawing a full-screen quad repeatedly, each pass reading what the previous
 * one wrote into the other half of a framebuffer pair. resize makes the pair and apply runs the
 * passes, with the pass count and reach taken from the setters. resultTexture() is 0 until apply
 * has run on the current pair.
 */
#include "render/PingPongBlur.h"

#include "render/PassState.h"
#include "render/RenderTarget.h"

namespace velmora {

PingPongBlur::PingPongBlur(ProgramSet& programs, std::string name, int width, int height)
    : program_(programs, {.vertex = "../shader/fullscreen.vert", .fragment = "../shader/blur.frag", .defines = {}}),
      name_(std::move(name))
{
    resize(width, height);
}

void PingPongBlur::resize(int width, int height)
{
    // The stored size starts at 0 x 0, so the constructor's call passes this test for a real
    // window size and makes the first pair.
    if (width == width_ && height == height_) {
        return;
    }
    // Built in locals, so a throw from checkFrameTarget on either half leaves the old pair and its
    // recorded size in place.
    std::array<GlFramebuffer, 2> framebuffers;
    std::array<GlTexture, 2> textures;
    for (std::size_t k = 0; k < 2; ++k) {
        framebuffers[k] = makeFramebuffer();
        textures[k] = makeTexture();
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[k].id());
        glBindTexture(GL_TEXTURE_2D, textures[k].id());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB16F, width, height, 0, GL_RGB, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[k].id(), 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        checkFrameTarget(name_, static_cast<GLuint>(width), static_cast<GLuint>(height));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    framebuffers_ = std::move(framebuffers);
    textures_ = std::move(textures);
    width_ = width;
    height_ = height;
    // The earlier result named a texture of the pair just replaced.
    resultTexture_ = 0;
}

void PingPongBlur::apply(GLuint inputTexture)
{
    program_.use();
    glActiveTexture(GL_TEXTURE0);
    program_.uniformInt("image", 0);
    program_.uniformFloat("reach", reach_);
    bool horizontal = true;
    GLuint source = inputTexture;
    for (int pass = 0; pass < passes_; ++pass) {
        // Every pass overwrites every pixel of its half: nothing of the
        // previous frame can leak in.
        const std::size_t target = horizontal ? 1 : 0;
        applyPassState(fullScreenPass(framebuffers_[target].id(), {0, 0, width_, height_}));
        program_.uniformInt("horizontal", horizontal ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, source);
        quad_.draw();
        // With four passes the reads and writes run input to 1, 1 to 0, 0 to 1, 1 to 0, so no pass
        // samples the texture it is drawing into.
        source = textures_[target].id();
        horizontal = !horizontal;
    }
    // Holds for an even pass count only; after an odd one the last write is in texture 1.
    resultTexture_ = textures_[0].id();
}

}  // namespace velmora
