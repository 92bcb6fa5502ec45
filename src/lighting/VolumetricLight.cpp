#include "lighting/VolumetricLight.h"

#include "app/SharedState.h"
#include "camera/Camera.h"
#include "lighting/Lights.h"

#include <glm/matrix.hpp>

namespace velmora {

VolumetricLight::VolumetricLight()
    : program_(std::make_unique<ShaderProgram>("../shader/volumetriclight.vert", "../shader/volumetriclight.frag"))
{
}

void VolumetricLight::apply(const glm::mat4& view, const glm::mat4& projection, GLuint lightDepthTexture,
                            GLuint sceneDepthTexture)
{
    pass_.begin();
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
    pass_.finish();
}

}  // namespace velmora
