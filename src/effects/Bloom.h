// Glow: the bright parts of the scene, picked by a bright pass at the window's
// size and softened by the ping-pong blur. The compositor adds the result to
// the picture.
#pragma once

#include "render/BlurredPass.h"
#include "render/ScreenQuad.h"
#include "render/ShaderProgram.h"

#include <vector>

namespace velmora {

class Bloom {
public:
    // The bright pass and the blur at the window's size.
    Bloom(ProgramSet& programs, int windowWidth, int windowHeight);
    void resize(int windowWidth, int windowHeight) { pass_.resize(windowWidth, windowHeight); }
    // At 1 / `scale` of the scene's size, softened by `passes` blur passes
    // that reach `reach` texels each.
    void setQuality(int sceneWidth, int sceneHeight, float scale, int passes, float reach)
    {
        pass_.resize(sceneWidth, sceneHeight, scale);
        pass_.setBlurPasses(passes);
        pass_.setBlurReach(reach);
    }

    // Leaves the glow in the blur's result texture.
    void apply(GLuint sceneTexture);

    PassState passState() const { return pass_.passState(); }

    GLuint resultTexture() const { return pass_.resultTexture(); }

private:
    ShaderProgram program_;
    BlurredPass pass_;
    ScreenQuad quad_;
};

}  // namespace velmora
