#include "render/BlurredPass.h"

#include "render/PassSize.h"

namespace velmora {

BlurredPass::BlurredPass(int windowWidth, int windowHeight, float scale)
    : width_(scaledSize(windowWidth, scale)),
      height_(scaledSize(windowHeight, scale)),
      target_(static_cast<GLuint>(width_), static_cast<GLuint>(height_), GL_RGBA16F, GL_FLOAT, false),
      blur_(width_, height_)
{}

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
