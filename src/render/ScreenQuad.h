// The full-screen quad every post-processing pass draws: two triangles
// covering clip space, built once with the scene's models.
#pragma once

#include <glad/gl.h>

namespace velmora {

// The quad's vertex array: bind it and draw 6 indices (GL_UNSIGNED_INT).
extern GLuint screenQuadVertexArray;

// Draws the quad with the current program and pass state.
void drawScreenQuad();

}  // namespace velmora
