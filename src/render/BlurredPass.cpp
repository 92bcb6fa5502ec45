/*
 * Renders a full-screen pass into a half-float target whose sides are the window's divided by a
 * scale, then blurs it. The caller draws between begin and finish, and reads resultTexture
 * afterwards.
 */
#include "render/BlurredPass.h"

#include "render/PassSize.h"

namespace velmora {

// Members initialise in declaration order, so width_ and height_ are ready when the target and the
// blur take their sizes from them.
BlurredPass::BlurredPass(ProgramSet& programs, const std::string& name, int windowWidth, int windowHeight, float scale)
    : scale_(scale),
      width_(scaledSize(windowWidth, scale)),
      height_(scaledSize(windowHeight, scale)),
      target_(name, static_cast<GLuint>(width_), static_cast<GLuint>(height_), GL_RGBA16F, GL_FLOAT, false),
      blur_(programs, name + " blur", width_, height_)
{}

void BlurredPass::resize(int windowWidth, int windowHeight, float scale)
{
    // Stored first, because the two-argument resize computes both sides from scale_.
    scale_ = scale;
    resize(windowWidth, windowHeight);
}

void BlurredPass::resize(int windowWidth, int windowHeight)
{
    const int width = scaledSize(windowWidth, scale_);
    const int height = scaledSize(windowHeight, scale_);
    target_.resize(static_cast<GLuint>(width), static_cast<GLuint>(height));
    blur_.resize(width, height);
    width_ = width;
    height_ = height;
}

PassState BlurredPass::passState() const
{
    return fullScreenPass(target_.framebuffer(), {0, 0, width_, height_});
}

void BlurredPass::begin()
{
    applyPassState(passState());
}

void BlurredPass::finish()
{
    blur_.apply(target_.colorTexture());
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace velmora
