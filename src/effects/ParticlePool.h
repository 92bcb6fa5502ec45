// Every particle of the frame in one pool on the graphics card. Each particle
// system (a brick's burst, a fountain) holds one range of the pool; one
// compute dispatch advances every live system at once, reading one half of a
// double-buffered storage buffer and writing each system's survivors packed
// at the front of that system's range in the other half; one multi-draw
// call draws every system's camera-facing billboards in the systems' order,
// the vertex stage pulling each particle from the pool (no geometry stage, no
// per-particle vertex arrays). The survivors' counts come back in one read a
// frame, for all systems together.
//
// The pool's buffers are made once, with the pool; a new system only uploads
// its particles.
#pragma once

#include "core/FrameInputs.h"
#include "effects/ParticleRecords.h"
#include "render/GlHandle.h"
#include "render/PassState.h"
#include "render/ShaderProgram.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

// The two programs the particles run: built once from the stage's files, so
// a rebuilt program serves every system, the live ones and the ones to come.
struct ParticlePrograms {
    explicit ParticlePrograms(ProgramSet& programs);

    ShaderProgram render;   // billboards: vertex, fragment
    ShaderProgram compute;  // one step of every live particle
};

// One particle as the pool stores it (the shaders' std430 Particle).
struct PooledParticle {
    glm::vec4 position;  // xyz: position; w: life left in seconds
    glm::vec4 velocity;  // xyz: velocity; w: the particle's own drift factor
    glm::vec4 colour;    // rgb: its own colour; a: its fade
    glm::vec4 look;      // rgb: its system's colour; w: its system's mode
};

// One system's place in the pool's current half.
struct ParticleRange {
    std::uint32_t first = 0;
    std::uint32_t count = 0;  // alive after the last update
    glm::vec3 colour{0.0f};
    int mode = burstMode;
};

class ParticlePool {
public:
    // The show's busiest moment holds about 10,000 particles (a drop's four
    // fountains of 1024 among some fifty hit bursts); the pool has room for
    // a dozen times that, 8 MiB a half.
    static constexpr std::uint32_t defaultCapacity = 1u << 17;

    // `programs` must outlive the pool. Needs a current context.
    explicit ParticlePool(ParticlePrograms& programs, std::uint32_t capacity = defaultCapacity);

    // A new system after the others, from makeParticleRecords. The pool never
    // overflows: a request larger than the room left is clamped to that room,
    // keeping the live systems whole (the records are still made in full, so
    // the random draws of later systems stay the same).
    void spawn(const ParticleRequest& request);
    // Systems whose particles have all died go, without another update; every
    // other system advances `deltaTime` in one dispatch, new ones included.
    // No time (a paused show) leaves every particle as it is: running the
    // step anyway would repack the survivors in the order the GPU's threads
    // finish, and the billboards, blended in another order, would flicker.
    void advance(float deltaTime);
    // Every system goes at once.
    void clear();

    // The scene's state with culling off: billboards face the camera whichever
    // way they were wound.
    static PassState passState(const PassState& scene);
    // Draws every live particle into the scene's target, system by system.
    void draw(const FrameInputs& frame, const PassState& scene);

    std::span<const ParticleRange> systems() const { return systems_; }
    std::size_t systemCount() const { return systems_.size(); }
    std::uint32_t capacity() const { return capacity_; }
    std::uint32_t currentBuffer() const { return current_; }
    // The particles of system `index` as they are in the pool now, read back
    // from the graphics card (for tests and tools; it waits for the GPU).
    std::vector<PooledParticle> readBack(std::size_t index) const;

    // Every GL name the pool owns, for leak checks.
    std::array<GLuint, 3> bufferNames() const;
    std::array<GLuint, 1> vertexArrayNames() const;

private:
    // The system table holds at least `systems` rows.
    void reserveSystems(std::size_t systems);

    ParticlePrograms* programs_;
    std::uint32_t capacity_;
    std::array<GlBuffer, 2> particles_;  // the two halves, PooledParticle each
    GlBuffer systemTable_;               // per system: first in, count, first out, survivors
    GlVertexArray noVertices_;           // bound for the draws: the vertex stage reads the pool
    std::size_t tableRows_ = 0;
    std::uint32_t current_ = 0;
    std::uint32_t used_ = 0;  // the current half's particles end here (gaps included)
    std::vector<ParticleRange> systems_;
};

}  // namespace velmora
