// The lit pass: the scene's models shaded with Phong lighting from the sun and
// the four spot lights, with the sun's shadows, into a 4-sample HDR target.
#pragma once

#include "core/FrameInputs.h"
#include "render/Mesh.h"
#include "render/PassState.h"
#include "render/RenderTarget.h"
#include "render/ShaderProgram.h"

#include <glm/mat4x4.hpp>

#include <array>
#include <vector>

namespace velmora {

class Mesh;
class Model;

class LightingPass {
public:
    // The target has the window's size.
    LightingPass(ProgramSet& programs, GLuint width, GLuint height);
    void resize(GLuint width, GLuint height) { target_.resize(width, height); }
    void resize(GLuint width, GLuint height, GLsizei samples) { target_.resize(width, height, samples); }
    // current_ points into this object.
    LightingPass(const LightingPass&) = delete;
    LightingPass& operator=(const LightingPass&) = delete;

    // Into the whole multisampled target: depth tested and written, back faces
    // culled, blended. The sky, the void, the force field and the particles
    // draw into the same target afterwards, each with its own variation.
    PassState passState() const;

    // Applies the pass state, clears the target, makes the program current and
    // sets every per-frame uniform: lights, camera, matrices, the bricks'
    // arrival, the shadow map on unit 2 (which stays the active unit).
    void begin(const FrameInputs& frame, GLuint shadowDepthTexture);

    // Each mesh with the program for it: with its texture maps, or with its
    // material's colour when it has none.
    void drawModel(const Model& model, bool isALight);
    // The brick field: the first mesh once per standing brick.
    void drawInstanced(const Model& model, GLsizei count);
    // The first mesh's parts, each for its run of instances.
    void drawInstancedParts(const Model& model, const std::vector<Mesh::InstancedPart>& parts);

    const RenderTarget& target() const { return target_; }

private:
    // One variant of the lit program and its uniforms' handles.
    struct LitProgram {
        LitProgram(ProgramSet& programs, const ProgramFiles& files);

        struct SpotLight {
            Uniform<glm::vec3> position, direction, diffuse;
            Uniform<GLfloat> constant, linear, quadratic, cutOff, outerCutOff;
        };
        ShaderProgram program;
        Uniform<GLint> materialDiffuse, materialSpecular, spotLightsOn, level, shadowMap, isALight, isInstanced;
        Uniform<GLfloat> materialShininess, t, bricksAppear;
        Uniform<glm::vec3> sunDirection, sunAmbient, sunDiffuse, sunSpecular, viewPos;
        Uniform<glm::mat4> view, projection, lightSpace, model;
        Uniform<glm::mat3> normalMatrix;
        std::array<SpotLight, spotLightCount> spotLights;
    };

    // The frame's values: lights, camera, matrices, the bricks' arrival, the
    // shadow map's unit. `lit` must be current.
    static void setFrameUniforms(LitProgram& lit, const FrameInputs& frame);
    // Makes the mesh's program current (the textured or the untextured one of
    // the frame) and gives it.
    LitProgram& programFor(const Mesh& mesh);

    LitProgram program_;            // with the spot lights
    LitProgram daylightProgram_;    // the same without them, while they are off
    LitProgram untexturedProgram_;  // the two for meshes without textures
    LitProgram untexturedDaylightProgram_;
    LitProgram* textured_ = &program_;  // the frame's two
    LitProgram* untextured_ = &untexturedProgram_;
    LitProgram* current_ = &program_;
    RenderTarget target_;
};

}  // namespace velmora
