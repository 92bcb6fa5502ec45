#include "lighting/LightingPass.h"

#include "app/SharedState.h"
#include "app/Timeline.h"
#include "camera/Camera.h"
#include "core/StagedMoments.h"
#include "lighting/Lights.h"
#include "render/Model.h"

#include <cmath>
#include <string>

namespace velmora {

LightingPass::LightingPass(GLuint width, GLuint height)
    : program_(std::make_unique<ShaderProgram>("../shader/phong.vert", "../shader/phong.frag")),
      target_(std::make_unique<RenderTarget>(width, height, GL_RGBA16F, GL_FLOAT, true))
{
}

void LightingPass::begin(const glm::mat4& view, const glm::mat4& projection, GLuint shadowDepthTexture)
{
    target_->bindAndClear();
    program_->use();
    ShaderProgram& p = *program_;
    p.uniformInt("material.diffuse", 0);
    p.uniformInt("material.specular", 1);
    p.uniformInt("spotLightsOn", spotLightsOn ? 1 : 0);
    p.uniformFloat("material.shininess", 128.0f);
    const DirectionalLight& sun = *directionalLight;
    p.uniformVec3("directionalLight.direction", sun.direction);
    p.uniformVec3("directionalLight.ambient", sun.ambient);
    p.uniformVec3("directionalLight.diffuse", sun.diffuse);
    p.uniformVec3("directionalLight.specular", sun.specular);
    for (int i = 0; i < spotLightCount; ++i) {
        const SpotLight& light = *spotLights[static_cast<std::size_t>(i)];
        const std::string prefix = "spotLights[" + std::to_string(i);
        p.uniformVec3(prefix + "].position", light.position);
        p.uniformVec3(prefix + "].direction", light.direction);
        p.uniformVec3(prefix + "].ambient", light.ambient);
        p.uniformVec3(prefix + "].diffuse", light.diffuse);
        p.uniformVec3(prefix + "].specular", light.specular);
        p.uniformFloat(prefix + "].constant", light.constant);
        p.uniformFloat(prefix + "].linear", light.linear);
        p.uniformFloat(prefix + "].quadratic", light.quadratic);
        // The cones go to the shader as cosines.
        p.uniformFloat(prefix + "].cutOff", std::cos(light.cutOff * degreesToRadians));
        p.uniformFloat(prefix + "].outerCutOff", std::cos(light.outerCutOff * degreesToRadians));
    }
    p.uniformVec3("viewPos", camera->position);
    p.uniformMat4("view", view);
    p.uniformMat4("projection", projection);
    p.uniformMat4("lightView", sun.lightView);
    p.uniformMat4("lightProjection", sun.lightProjection);
    p.uniformFloat("t", static_cast<float>(progress.load()));
    p.uniformFloat("bricksAppear", static_cast<float>(moments::bricksAppear));
    glActiveTexture(GL_TEXTURE2);
    p.uniformInt("shadowMap", 2);
    glBindTexture(GL_TEXTURE_2D, shadowDepthTexture);
}

void LightingPass::drawModel(Model& model, bool isALight)
{
    program_->uniformMat4("model", model.modelMatrix);
    program_->uniformInt("isALight", isALight ? 1 : 0);
    program_->uniformInt("isInstanced", 0);
    model.draw(*program_);
}

void LightingPass::drawInstanced(Model& model, GLsizei count)
{
    program_->uniformInt("level", brickLevel(progress.load()));
    program_->uniformMat4("model", model.modelMatrix);
    program_->uniformInt("isALight", 0);
    program_->uniformInt("isInstanced", 1);
    model.drawInstanced(*program_, count);
}

}  // namespace velmora
