/*
 * Runs the scene through the bright-pass program into the blurred pass's own target; the draw must
 * sit between begin, which binds that target, and finish, which blurs it.
 */
#include "effects/Bloom.h"

namespace velmora {

Bloom::Bloom(ProgramSet& programs, int windowWidth, int windowHeight)
    : program_(programs, {.vertex = "../shader/fullscreen.vert", .fragment = "../shader/bloom.frag", .defines = {}}),
      pass_(programs, "glow", windowWidth, windowHeight, 1.0f)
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
