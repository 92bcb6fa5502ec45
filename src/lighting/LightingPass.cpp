#include "lighting/LightingPass.h"

#include "core/Angles.h"
#include "core/StagedMoments.h"
#include "render/Mesh.h"
#include "render/Model.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <cmath>
#include <string>

namespace velmora {
namespace {

// Normals turn with the inverse transpose of the model's upper 3 x 3: made
// once a draw here rather than once a vertex in the shader.
glm::mat3 normalMatrix(const glm::mat4& model)
{
    return glm::transpose(glm::inverse(glm::mat3(model)));
}

}  // namespace

LightingPass::LightingPass(ProgramSet& programs, GLuint width, GLuint height)
    : program_(programs, {.vertex = "../shader/phong.vert", .fragment = "../shader/phong.frag"}),
      daylightProgram_(
          programs,
          {.vertex = "../shader/phong.vert", .fragment = "../shader/phong.frag", .defines = {"SPOT_LIGHTS_OFF"}}),
      untexturedProgram_(
          programs, {.vertex = "../shader/phong.vert", .fragment = "../shader/phong.frag", .defines = {"UNTEXTURED"}}),
      untexturedDaylightProgram_(programs, {.vertex = "../shader/phong.vert",
                                            .fragment = "../shader/phong.frag",
                                            .defines = {"SPOT_LIGHTS_OFF", "UNTEXTURED"}}),
      target_("lit scene", width, height, GL_RGBA16F, GL_FLOAT, true)
{}

PassState LightingPass::passState() const
{
    return scenePass(target_.framebuffer(),
                     {0, 0, static_cast<GLsizei>(target_.width()), static_cast<GLsizei>(target_.height())});
}

void LightingPass::begin(const FrameInputs& frame, GLuint shadowDepthTexture)
{
    applyPassState(passState());
    target_.bindAndClear();
    // While the spot lights are off the programs without them draw.
    textured_ = frame.spotLightsOn ? &program_ : &daylightProgram_;
    untextured_ = frame.spotLightsOn ? &untexturedProgram_ : &untexturedDaylightProgram_;
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadowDepthTexture);
    for (ShaderProgram* p : {untextured_, textured_}) {
        p->use();
        setFrameUniforms(*p, frame);
    }
    current_ = textured_;
}

void LightingPass::setFrameUniforms(ShaderProgram& p, const FrameInputs& frame)
{
    p.uniformInt("material.diffuse", 0);
    p.uniformInt("material.specular", 1);
    p.uniformInt("spotLightsOn", frame.spotLightsOn ? 1 : 0);
    p.uniformFloat("material.shininess", 128.0f);
    const DirectionalLight& sun = frame.sun;
    p.uniformVec3("directionalLight.direction", glm::normalize(sun.direction));
    p.uniformVec3("directionalLight.ambient", sun.ambient);
    p.uniformVec3("directionalLight.diffuse", sun.diffuse);
    p.uniformVec3("directionalLight.specular", sun.specular);
    for (int i = 0; i < spotLightCount && frame.spotLightsOn; ++i) {
        const SpotLight& light = frame.spotLights[static_cast<std::size_t>(i)];
        const std::string prefix = "spotLights[" + std::to_string(i);
        p.uniformVec3(prefix + "].position", light.position);
        p.uniformVec3(prefix + "].direction", glm::normalize(light.direction));  // the shader needs it unit long
        p.uniformVec3(prefix + "].diffuse", light.diffuse);
        p.uniformFloat(prefix + "].constant", light.constant);
        p.uniformFloat(prefix + "].linear", light.linear);
        p.uniformFloat(prefix + "].quadratic", light.quadratic);
        // The cones go to the shader as cosines.
        p.uniformFloat(prefix + "].cutOff", std::cos(light.cutOff * degreesToRadians));
        p.uniformFloat(prefix + "].outerCutOff", std::cos(light.outerCutOff * degreesToRadians));
    }
    p.uniformVec3("viewPos", frame.cameraPosition);
    p.uniformMat4("view", frame.view);
    p.uniformMat4("projection", frame.projection);
    // Once here rather than for every fragment (a shader does not hoist it).
    p.uniformMat4("lightSpace", sun.lightProjection * sun.lightView);
    p.uniformFloat("t", static_cast<float>(frame.songPosition));
    p.uniformInt("level", frame.brickLevel);
    p.uniformFloat("bricksAppear", static_cast<float>(moments::bricksAppear));
    p.uniformInt("shadowMap", 2);
}

void LightingPass::drawModel(const Model& model, bool isALight)
{
    for (const Mesh& mesh : model.meshes) {
        ShaderProgram& p = programFor(mesh);
        p.uniformMat4("model", model.modelMatrix);
        p.uniformMat3("normalMatrix", normalMatrix(model.modelMatrix));
        p.uniformInt("isALight", isALight ? 1 : 0);
        p.uniformInt("isInstanced", 0);
        mesh.draw(p);
    }
}

void LightingPass::drawInstanced(const Model& model, GLsizei count)
{
    // The first mesh once per instance, as Model::drawInstanced draws it.
    if (!model.meshes.empty()) {
        const auto indices = static_cast<GLsizei>(model.meshes.front().indices.size());
        drawInstancedParts(model, {{0, indices, 0, count}});
    }
}

void LightingPass::drawInstancedParts(const Model& model, const std::vector<Mesh::InstancedPart>& parts)
{
    if (model.meshes.empty()) {
        return;
    }
    const Mesh& mesh = model.meshes.front();
    ShaderProgram& p = programFor(mesh);
    p.uniformMat4("model", model.modelMatrix);
    p.uniformMat3("normalMatrix", normalMatrix(model.modelMatrix));
    p.uniformInt("isALight", 0);
    p.uniformInt("isInstanced", 1);
    mesh.drawInstancedParts(p, parts);
}

ShaderProgram& LightingPass::programFor(const Mesh& mesh)
{
    ShaderProgram* wanted = mesh.textures.empty() ? untextured_ : textured_;
    if (wanted != current_) {
        wanted->use();
        current_ = wanted;
    }
    return *current_;
}

}  // namespace velmora
