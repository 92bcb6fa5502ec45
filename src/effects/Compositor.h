// The last word on every frame: mode 1 adds the light shafts to the resolved
// scene; mode 2 adds the glow, brings the HDR picture to the screen's range,
// fades it to gray around the cuts and shows the credits at the end. One
// program per mode, and mode 2's without the credits' code until they begin.
#pragma once

#include "core/FrameInputs.h"
#include "render/GlHandle.h"
#include "render/PassState.h"
#include "render/ScreenQuad.h"
#include "render/ShaderProgram.h"

#include <vector>

namespace velmora {

class Compositor {
public:
    // Its programs, for rebuilding them in place when their files change.
    explicit Compositor(ProgramSet& programs);

    // A full-screen pass over the window's size into `target` (0: the window).
    static PassState passState(const FrameInputs& frame, GLuint target);

    // One full-screen pass into `target`; reads the frame's song position
    // and gray fade.
    void apply(const FrameInputs& frame, GLuint firstImage, GLuint secondImage, GLuint target, int mode);

    GLuint creditsTexture() const { return credits_.id(); }

private:
    GlTexture credits_;
    ShaderProgram shaftsProgram_;         // mode 1
    ShaderProgram beforeCreditsProgram_;  // mode 2 until the credits begin
    ShaderProgram program_;               // mode 2 from then on
    ScreenQuad quad_;
};

}  // namespace velmora
