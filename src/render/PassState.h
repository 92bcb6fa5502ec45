// The fixed-function state one pass draws with, stated in full and applied at
// the pass's start (in the spirit of a pipeline object): nothing a pass needs
// is left to what the pass before it happened to leave behind.
#pragma once

#include <glad/gl.h>

namespace velmora {

struct Viewport {
    GLint x = 0;
    GLint y = 0;
    GLsizei width = 0;
    GLsizei height = 0;
};

struct PassState {
    GLuint framebuffer = 0;  // drawn into; 0 is the window
    Viewport viewport;
    bool depthTest = false;
    bool depthWrite = false;
    GLenum depthFunction = GL_LESS;
    bool cullBackFaces = false;
    bool blend = false;  // source alpha over one minus source alpha
};

// A scene pass: depth tested and written, back faces culled, translucent
// fragments blended.
PassState scenePass(GLuint framebuffer, Viewport viewport);

// A full-screen post pass: every pixel overwritten, no depth, no blending.
PassState fullScreenPass(GLuint framebuffer, Viewport viewport);

// Binds the framebuffer (for drawing and reading) and sets the viewport, depth,
// culling and blending exactly as `state` says.
void applyPassState(const PassState& state);

}  // namespace velmora
