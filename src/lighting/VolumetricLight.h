// Light shafts of the sun: a ray march at half the window's size from the
// camera through each pixel's reconstructed position, testing the sun's shadow
// map along the way, then softened by the ping-pong blur.
#pragma once

#include "core/FrameInputs.h"
#include "render/BlurredPass.h"
#include "render/ScreenQuad.h"
#include "render/ShaderProgram.h"

#include <glm/mat4x4.hpp>
#include <vector>

namespace velmora {

class VolumetricLight {
public:
    // Its programs, for rebuilding them in place when their files change.
    // The march and the blur at half the window's size.
    VolumetricLight(ProgramSet& programs, int windowWidth, int windowHeight);
    void resize(int windowWidth, int windowHeight) { pass_.resize(windowWidth, windowHeight); }
    // At 1 / `scale` of the scene's size, `steps` samples along each ray,
    // softened by blur passes that reach `reach` texels each.
    void setQuality(int sceneWidth, int sceneHeight, float scale, int steps, float reach)
    {
        pass_.resize(sceneWidth, sceneHeight, scale);
        pass_.setBlurReach(reach);
        marchSteps_ = steps;
    }

    // Leaves the blurred shafts in the blur's result texture and unbinds unit
    // 0's texture.
    void apply(const FrameInputs& frame, GLuint lightDepthTexture, GLuint sceneDepthTexture);

    PassState passState() const { return pass_.passState(); }

    GLuint resultTexture() const { return pass_.resultTexture(); }

private:
    ShaderProgram program_;
    int marchSteps_ = 16;
    BlurredPass pass_;  // half the window's size: a quarter of its pixels
    ScreenQuad quad_;
};

}  // namespace velmora
