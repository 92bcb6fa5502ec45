#include "lighting/VolumetricLight.h"

#include "app/Settings.h"
#include "app/SharedState.h"
#include "camera/Camera.h"
#include "effects/WallHitQueue.h"
#include "lighting/Lights.h"

#include <glm/matrix.hpp>

namespace velmora {

VolumetricLight::VolumetricLight()
    : program_(std::make_unique<ShaderProgram>("../shader/volumetriclight.vert", "../shader/volumetriclight.frag")),
      width_(scaledSize(settings.width, scale_)),
      height_(scaledSize(settings.height, scale_))
{
    blur_ = std::make_unique<PingPongBlur>(width_, height_);
    target_ = std::make_unique<RenderTarget>(static_cast<GLuint>(width_), static_cast<GLuint>(height_), GL_RGBA16F,
                                             GL_FLOAT, false);
}

void VolumetricLight::apply(const glm::mat4& view, const glm::mat4& projection, GLuint lightDepthTexture,
                            GLuint sceneDepthTexture)
{
    glViewport(0, 0, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, target_->framebuffer());
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    program_->use();
    glActiveTexture(GL_TEXTURE0);
    program_->uniformInt("depthMap", 0);
    glBindTexture(GL_TEXTURE_2D, sceneDepthTexture);
    glActiveTexture(GL_TEXTURE1);
    program_->uniformInt("lightDepthMap", 1);
    glBindTexture(GL_TEXTURE_2D, lightDepthTexture);

    const DirectionalLight& sun = *directionalLight;
    program_->uniformInt("spotLightsOn", spotLightsOn ? 1 : 0);
    program_->uniformVec3("directionalLight.position", sun.position);
    program_->uniformVec3("directionalLight.direction", sun.direction);
    program_->uniformVec3("directionalLight.ambient", sun.ambient);
    program_->uniformVec3("directionalLight.diffuse", sun.diffuse);
    program_->uniformVec3("directionalLight.specular", sun.specular);
    program_->uniformVec3("viewPos", camera->position);
    program_->uniformMat4("lightView", sun.lightView);
    program_->uniformMat4("lightProjection", sun.lightProjection);
    // Inverted once per frame here rather than per pixel.
    program_->uniformMat4("viewInv", glm::inverse(view));
    program_->uniformMat4("projectionInv", glm::inverse(projection));
    program_->uniformFloat("t", static_cast<float>(progress.load()));
    drawScreenQuad();

    blur_->apply(target_->colorTexture());
    glBindTexture(GL_TEXTURE_2D, 0);
    glViewport(0, 0, settings.width, settings.height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace velmora
