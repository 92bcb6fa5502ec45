#include "effects/Bloom.h"

namespace velmora {

Bloom::Bloom(int windowWidth, int windowHeight)
    : program_("../shader/fullscreen.vert", "../shader/bloom.frag"),
      pass_("glow", windowWidth, windowHeight, 1.0f)
{}

void Bloom::apply(GLuint sceneTexture)
{
    pass_.begin();
    program_.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTexture);
    program_.uniformInt("image", 0);
    quad_.draw();
    pass_.finish();
}

}  // namespace velmora
