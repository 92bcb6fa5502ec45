/*
 * Describes a pass's fixed-function state as a plain value and writes that value to the GL context
 * in one go. scenePass and fullScreenPass only fill in a PassState; GL state changes when
 * applyPassState receives it.
 */
#include "render/PassState.h"

namespace velmora {
namespace {

void setEnabled(GLenum capability, bool enabled)
{
    if (enabled) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

}  // namespace

PassState scenePass(GLuint framebuffer, Viewport viewport)
{
    return PassState{.framebuffer = framebuffer,
                     .viewport = viewport,
                     .depthTest = true,
                     .depthWrite = true,
                     .depthFunction = GL_LESS,
                     .cullBackFaces = true,
                     .blend = true};
}

PassState fullScreenPass(GLuint framebuffer, Viewport viewport)
{
    // Fields not named here keep PassState's defaults, which turn depth testing, depth writes,
    // culling and blending off.
    return PassState{.framebuffer = framebuffer, .viewport = viewport};
}

void applyPassState(const PassState& state)
{
    glBindFramebuffer(GL_FRAMEBUFFER, state.framebuffer);
    glViewport(state.viewport.x, state.viewport.y, state.viewport.width, state.viewport.height);
    setEnabled(GL_DEPTH_TEST, state.depthTest);
    // The mask also governs depth clears: after a pass without depth writes, glClear leaves depth
    // alone until the mask is set again.
    glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
    glDepthFunc(state.depthFunction);
    setEnabled(GL_CULL_FACE, state.cullBackFaces);
    glCullFace(GL_BACK);
    setEnabled(GL_BLEND, state.blend);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace velmora
