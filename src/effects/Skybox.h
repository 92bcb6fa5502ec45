// The sky: two cube maps, a blue sky and a nebula, blended by the song's
// progress and turned a quarter turn about the x axis over the song. Drawn
// at the far plane after the lit scene, so it fills only what is left. Where
// the blend is all one sky, a program that looks up only that one draws.
#pragma once

#include "core/FrameInputs.h"
#include "render/GlHandle.h"
#include "render/PassState.h"
#include "render/ShaderProgram.h"

#include <glm/mat4x4.hpp>
#include <vector>

namespace velmora {

class Skybox {
public:
    // Its programs, for rebuilding them in place when their files change.
    // Its programs are made into `programs`.
    explicit Skybox(ProgramSet& programs);

    // The scene's state with depth function GL_LEQUAL: the sky sits exactly on
    // the far plane, where the cleared depth is.
    static PassState passState(const PassState& scene);

    // Into the scene's target, behind everything drawn before.
    void draw(const FrameInputs& frame, const PassState& scene);

private:
    ShaderProgram program_;       // the two skies blended
    ShaderProgram dayProgram_;    // the day sky alone, before nightFalls
    ShaderProgram nightProgram_;  // the nebula alone, from the big drop
    GlBuffer vertexBuffer_;
    GlVertexArray vertexArray_;
    GlTexture blueSky_;
    GlTexture nebula_;
};

// The sky's view: the frame's view turned by progress x 90 degrees about x,
// without translation, so the sky never moves with the camera.
glm::mat4 skyView(const glm::mat4& view, double progress);

}  // namespace velmora
