// Glow: the bright parts of the scene, picked by a bright pass at the window's
// size and softened by the ping-pong blur. The compositor adds the result to
// the picture.
#pragma once

#include "effects/BlurredPass.h"
#include "render/ShaderProgram.h"

#include <memory>

namespace velmora {

class Bloom {
public:
    Bloom();

    // Leaves the glow in the blur's result texture; restores the window
    // viewport and the default framebuffer.
    void apply(GLuint sceneTexture);

    GLuint resultTexture() const { return pass_.resultTexture(); }
    int width() const { return pass_.width(); }
    int height() const { return pass_.height(); }

private:
    std::unique_ptr<ShaderProgram> program_;
    BlurredPass pass_{1.0f};
};

}  // namespace velmora
