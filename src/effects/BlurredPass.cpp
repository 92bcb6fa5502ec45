/*
 * Gives an effect a half-float target to draw into and softens the outcome. The caller draws
 * between begin, which binds and clears the target, and finish, which blurs its colour texture and
 * returns to the window.
 */
#include "effects/BlurredPass.h"

#include "app/Settings.h"
#include "effects/PassSize.h"

namespace velmora {

// Both sizes are computed from scale_, so it must stay declared before them.
BlurredPass::BlurredPass(float scale)
    : scale_(scale), width_(scaledSize(settings.width, scale_)), height_(scaledSize(settings.height, scale_))
{
    blur_ = std::make_unique<PingPongBlur>(width_, height_);
    target_ = std::make_unique<RenderTarget>(static_cast<GLuint>(width_), static_cast<GLuint>(height_), GL_RGBA16F,
                                             GL_FLOAT, false);
}

void BlurredPass::begin()
{
    glViewport(0, 0, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, target_->framebuffer());
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void BlurredPass::finish()
{
    blur_->apply(target_->colorTexture());
    glBindTexture(GL_TEXTURE_2D, 0);
    glViewport(0, 0, settings.width, settings.height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace velmora
