#include "render/ScreenQuad.h"

namespace velmora {

GLuint screenQuadVertexArray = 0;

void drawScreenQuad()
{
    glBindVertexArray(screenQuadVertexArray);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

}  // namespace velmora
