// Light shafts of the sun: a ray march at half the window's size from the
// camera through each pixel's reconstructed position, testing the sun's shadow
// map along the way, then softened by the ping-pong blur.
#pragma once

#include "effects/BlurredPass.h"
#include "render/ShaderProgram.h"

#include <glm/mat4x4.hpp>

#include <memory>

namespace velmora {

class VolumetricLight {
public:
    VolumetricLight();

    // Leaves the blurred shafts in the blur's result texture; restores the
    // window viewport, the default framebuffer, and unbinds unit 0's texture.
    void apply(const glm::mat4& view, const glm::mat4& projection, GLuint lightDepthTexture, GLuint sceneDepthTexture);

    GLuint resultTexture() const { return pass_.resultTexture(); }
    int width() const { return pass_.width(); }
    int height() const { return pass_.height(); }

private:
    std::unique_ptr<ShaderProgram> program_;
    BlurredPass pass_{2.0f};  // half the window's size: a quarter of its pixels
};

}  // namespace velmora
