// The last word on every frame: mode 1 adds the light shafts to the resolved
// scene; mode 2 adds the glow, brings the HDR picture to the screen's range,
// fades it to gray around the cuts and shows the credits at the end.
#pragma once

#include "render/ShaderProgram.h"
#include "render/Texture.h"
#include "render/GlHandle.h"

#include <memory>

namespace velmora {

class Compositor {
public:
    Compositor();

    // One full-screen pass into `target` (0: the window). Neither sets the
    // viewport nor clears; leaves the default framebuffer bound.
    void apply(GLuint firstImage, GLuint secondImage, GLuint target, int mode);

    GLuint creditsTexture() const { return credits_.id; }

private:
    Texture credits_;
    GlTexture ownedCredits_;
    std::unique_ptr<ShaderProgram> program_;
};

}  // namespace velmora
