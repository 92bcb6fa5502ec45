/*
 * Draws the lit scene into a floating-point target with four builds of one shader pair, split by
 * whether the spot lights are on and whether a mesh has textures. begin() must come first in a
 * frame: it binds the target and the shadow map, picks the two programs that suit the spot lights
 * and gives both the frame's uniforms. Each draw then asks programFor() which of the two its mesh
 * needs and sets only the model's own uniforms. current_ remembers the program in use between
 * draws.
 */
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
    // Keeps normals perpendicular to surfaces under uneven scaling: a model scaled by (2, 1, 1)
    // gives the diagonal (0.5, 1, 1). The 3 x 3 part must be invertible, so no axis may be scaled
    // to zero. Translation is cut away, as it does not turn a normal.
    return glm::transpose(glm::inverse(glm::mat3(model)));
}

}  // namespace

// Looks up every uniform once, so that draws work with stored handles instead of names. `program`
// has to be initialised before the other members, because each of them is fetched through it.
LightingPass::LitProgram::LitProgram(ProgramSet& programs, const ProgramFiles& files)
    : program(programs, files),
      materialDiffuse(program.uniform<GLint>("material.diffuse")),
      materialSpecular(program.uniform<GLint>("material.specular")),
      spotLightsOn(program.uniform<GLint>("spotLightsOn")),
      level(program.uniform<GLint>("level")),
      shadowMap(program.uniform<GLint>("shadowMap")),
      isALight(program.uniform<GLint>("isALight")),
      isInstanced(program.uniform<GLint>("isInstanced")),
      materialShininess(program.uniform<GLfloat>("material.shininess")),
      t(program.uniform<GLfloat>("t")),
      bricksAppear(program.uniform<GLfloat>("bricksAppear")),
      sunDirection(program.uniform<glm::vec3>("directionalLight.direction")),
      sunAmbient(program.uniform<glm::vec3>("directionalLight.ambient")),
      sunDiffuse(program.uniform<glm::vec3>("directionalLight.diffuse")),
      sunSpecular(program.uniform<glm::vec3>("directionalLight.specular")),
      viewPos(program.uniform<glm::vec3>("viewPos")),
      view(program.uniform<glm::mat4>("view")),
      projection(program.uniform<glm::mat4>("projection")),
      lightSpace(program.uniform<glm::mat4>("lightSpace")),
      model(program.uniform<glm::mat4>("model")),
      normalMatrix(program.uniform<glm::mat3>("normalMatrix"))
{
    // Array elements are looked up by their full name, for example "spotLights[1].position" when i
    // is 1.
    for (std::size_t i = 0; i < spotLights.size(); ++i) {
        const std::string prefix = "spotLights[" + std::to_string(i) + "].";
        SpotLight& light = spotLights[i];
        light.position = program.uniform<glm::vec3>(prefix + "position");
        light.direction = program.uniform<glm::vec3>(prefix + "direction");
        light.diffuse = program.uniform<glm::vec3>(prefix + "diffuse");
        light.constant = program.uniform<GLfloat>(prefix + "constant");
        light.linear = program.uniform<GLfloat>(prefix + "linear");
        light.quadratic = program.uniform<GLfloat>(prefix + "quadratic");
        light.cutOff = program.uniform<GLfloat>(prefix + "cutOff");
        light.outerCutOff = program.uniform<GLfloat>(prefix + "outerCutOff");
    }
}

// The same two source files are built four times, and only the defines differ. A uniform added to
// the shaders therefore has to be handled in LitProgram once, for all four.
LightingPass::LightingPass(ProgramSet& programs, GLuint width, GLuint height)
    : program_(programs, {.vertex = "../shader/phong.vert", .fragment = "../shader/phong.frag", .defines = {}}),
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
    // The state goes on before the clear, since a GL clear obeys the write masks and the scissor
    // test in force.
    applyPassState(passState());
    target_.bindAndClear();
    // While the spot lights are off the programs without them draw.
    textured_ = frame.spotLightsOn ? &program_ : &daylightProgram_;
    untextured_ = frame.spotLightsOn ? &untexturedProgram_ : &untexturedDaylightProgram_;
    // Unit 2 is the one the shadowMap sampler is pointed at in setFrameUniforms(); the material's
    // samplers have 0 and 1. The two places must change together.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadowDepthTexture);
    // Both programs get the frame's values now, because uniforms belong to a program and a switch
    // between draws does not carry them over. The textured one comes last and so stays in use,
    // which is what current_ records below.
    for (LitProgram* lit : {untextured_, textured_}) {
        lit->program.use();
        setFrameUniforms(*lit, frame);
    }
    current_ = textured_;
}

void LightingPass::setFrameUniforms(LitProgram& lit, const FrameInputs& frame)
{
    ShaderProgram& p = lit.program;
    p.set(lit.materialDiffuse, 0);
    p.set(lit.materialSpecular, 1);
    p.set(lit.spotLightsOn, frame.spotLightsOn ? 1 : 0);
    p.set(lit.materialShininess, 128.0f);
    const DirectionalLight& sun = frame.sun;
    // The direction must not be zero, as it would have no unit length to be scaled to.
    p.set(lit.sunDirection, glm::normalize(sun.direction));
    p.set(lit.sunAmbient, sun.ambient);
    p.set(lit.sunDiffuse, sun.diffuse);
    p.set(lit.sunSpecular, sun.specular);
    // With the spot lights off the loop ends at once: the programs chosen then are the builds with
    // SPOT_LIGHTS_OFF.
    for (std::size_t i = 0; i < lit.spotLights.size() && frame.spotLightsOn; ++i) {
        const SpotLight& light = frame.spotLights[i];
        const LitProgram::SpotLight& at = lit.spotLights[i];
        p.set(at.position, light.position);
        p.set(at.direction, glm::normalize(light.direction));  // the shader needs it unit long
        p.set(at.diffuse, light.diffuse);
        p.set(at.constant, light.constant);
        p.set(at.linear, light.linear);
        p.set(at.quadratic, light.quadratic);
        // The cones go to the shader as cosines.
        p.set(at.cutOff, std::cos(light.cutOff * degreesToRadians));
        // A wider cone has a smaller cosine: 60 degrees becomes 0.5, while 0 degrees becomes 1.
        // The outer value is thus the lower of the two when its angle is the larger.
        p.set(at.outerCutOff, std::cos(light.outerCutOff * degreesToRadians));
    }
    p.set(lit.viewPos, frame.cameraPosition);
    p.set(lit.view, frame.view);
    p.set(lit.projection, frame.projection);
    // Once here rather than for every fragment (a shader does not hoist it).
    p.set(lit.lightSpace, sun.lightProjection * sun.lightView);
    p.set(lit.t, static_cast<float>(frame.songPosition));
    p.set(lit.level, frame.brickLevel);
    p.set(lit.bricksAppear, static_cast<float>(moments::bricksAppear));
    p.set(lit.shadowMap, 2);
}

void LightingPass::drawModel(const Model& model, bool isALight)
{
    for (const Mesh& mesh : model.meshes) {
        // Asked for every mesh, since one model may mix textured and untextured ones. The model's
        // uniforms are set inside the loop for the same reason: the previous mesh may have drawn
        // with the other program.
        LitProgram& lit = programFor(mesh);
        lit.program.set(lit.model, model.modelMatrix);
        lit.program.set(lit.normalMatrix, normalMatrix(model.modelMatrix));
        lit.program.set(lit.isALight, isALight ? 1 : 0);
        // Set back to 0 each time, because an instanced draw leaves it at 1 in the same program.
        lit.program.set(lit.isInstanced, 0);
        mesh.draw(lit.program);
    }
}

void LightingPass::drawInstanced(const Model& model, GLsizei count)
{
    // The first mesh once per instance, as Model::drawInstanced draws it.
    if (!model.meshes.empty()) {
        const auto indices = static_cast<GLsizei>(model.meshes.front().indices.size());
        // One part covering the whole mesh: 36 indices and a count of 500 give {0, 36, 0, 500}.
        drawInstancedParts(model, {{0, indices, 0, count}});
    }
}

// Draws parts of the first mesh only; further meshes of the model are ignored, and a model without
// any draws nothing. All parts share one model matrix and one normal matrix.
void LightingPass::drawInstancedParts(const Model& model, const std::vector<Mesh::InstancedPart>& parts)
{
    if (model.meshes.empty()) {
        return;
    }
    const Mesh& mesh = model.meshes.front();
    LitProgram& lit = programFor(mesh);
    lit.program.set(lit.model, model.modelMatrix);
    lit.program.set(lit.normalMatrix, normalMatrix(model.modelMatrix));
    lit.program.set(lit.isALight, 0);
    lit.program.set(lit.isInstanced, 1);
    mesh.drawInstancedParts(lit.program, parts);
}

// Returns the program for the mesh, already in use, and switches only when it differs from the
// last one. This holds only after begin() and as long as no other code puts its own program in use
// between the draws, since current_ would not notice.
LightingPass::LitProgram& LightingPass::programFor(const Mesh& mesh)
{
    LitProgram* wanted = mesh.textures.empty() ? untextured_ : textured_;
    if (wanted != current_) {
        wanted->program.use();
        current_ = wanted;
    }
    return *current_;
}

}  // namespace velmora
