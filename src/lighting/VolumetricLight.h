// Light shafts of the sun: a ray march at half the window's size from the
// camera through each pixel's reconstructed position, testing the sun's shadow
// map along the way, then softened by the ping-pong blur.
#pragma once

#include "effects/PingPongBlur.h"
#include "render/RenderTarget.h"

#include <glm/mat4x4.hpp>

#include <memory>

namespace velmora {

class VolumetricLight {
public:
    VolumetricLight();

    // Leaves the blurred shafts in the blur's result texture; restores the
    // window viewport, the default framebuffer, and unbinds unit 0's texture.
    void apply(const glm::mat4& view, const glm::mat4& projection, GLuint lightDepthTexture, GLuint sceneDepthTexture);

    GLuint resultTexture() const { return blur_->resultTexture(); }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    float scale_ = 2.0f;
    std::unique_ptr<RenderTarget> target_;
    std::unique_ptr<PingPongBlur> blur_;
    std::unique_ptr<ShaderProgram> program_;
    int width_;
    int height_;
};

}  // namespace velmora
