// One burst of particles that lives on the graphics card: a compute program
// advances the particles every frame, reading one half of double-buffered
// storage buffers and appending the survivors to the other half through an
// atomic counter; the 4-byte counter read back tells how many are alive. The
// live particles are drawn as camera-facing billboards.
#pragma once

#include "core/FrameInputs.h"
#include "render/GlHandle.h"
#include "render/PassState.h"
#include "render/ShaderProgram.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace velmora {

// The two programs every particle system runs: built once from the stage's
// files and shared, so a rebuilt program serves every system, the live ones
// and the ones still to come.
struct ParticlePrograms {
    explicit ParticlePrograms(ProgramSet& programs);

    ShaderProgram render;   // billboards: vertex, geometry, fragment
    ShaderProgram compute;  // one step of the particles
};

class ParticleSystem {
public:
    // mode 0: a short burst; mode 1: a fountain lifted by `velocityOffset`.
    // `programs` must outlive the system.
    ParticleSystem(ParticlePrograms& programs, const glm::vec3& position, std::uint32_t count, const glm::vec3& colour,
                   int mode, const glm::vec3& velocityOffset);

    // Advances the particles once and reads back how many survived.
    void update(float deltaTime);
    // The scene's state with culling off: billboards face the camera whichever
    // way they were wound.
    static PassState passState(const PassState& scene);

    // Draws the live particles into the scene's target.
    void draw(const FrameInputs& frame, const PassState& scene);

    std::uint32_t particleCount() const { return particleCount_; }
    std::uint32_t currentBuffer() const { return currentBuffer_; }
    std::uint32_t requestedCount() const { return requestedCount_; }

    // Every GL name the system owns, for leak checks.
    std::array<GLuint, 8> bufferNames() const;
    std::array<GLuint, 2> vertexArrayNames() const;

private:
    glm::vec3 systemColor_;
    int mode_;
    std::uint32_t particleCount_ = 0;
    ParticlePrograms* programs_;
    std::array<GlBuffer, 2> positionBuffers_;
    std::array<GlBuffer, 2> velocityBuffers_;
    std::array<GlBuffer, 2> colourBuffers_;
    std::array<GlVertexArray, 2> vertexArrays_;
    std::uint32_t currentBuffer_ = 0;
    GlBuffer counterBuffer_;
    GlBuffer readbackBuffer_;
    std::uint32_t requestedCount_;
};

// The owner's walk, once per frame: a system whose particles have all died is
// removed (and so destroyed) without another update; every other system is
// updated, new ones included.
void advanceParticleSystems(std::vector<std::unique_ptr<ParticleSystem>>& systems, float deltaTime);

}  // namespace velmora
