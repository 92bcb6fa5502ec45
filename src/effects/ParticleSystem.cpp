/*
 * Moves and draws particles whose records stay in GL buffers, while the CPU keeps a live count and
 * the index of the current half. The constructor fills half 0; each update has the compute program
 * read the current half and write the other, flips the index and reads the counter back; draw then
 * uses the vertex array of the half just written. The count ties the steps together: it sizes the
 * next dispatch and the draw, and at zero advanceParticleSystems drops the system.
 */
#include "effects/ParticleSystem.h"

#include "effects/ParticleRecords.h"

namespace velmora {
namespace {

// One glm::vec4 takes 16 bytes, so a buffer for 32768 records takes 524288 bytes.
constexpr GLsizeiptr recordBytes = 4 * sizeof(float);
constexpr GLsizeiptr bufferBytes = static_cast<GLsizeiptr>(maxParticlesPerSystem) * recordBytes;

// Reserves room for the largest system with undefined contents, so upload can fill the front of it
// later without allocating again.
GlBuffer makeStorageBuffer()
{
    GlBuffer buffer = makeBuffer();
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, buffer.id());
    glBufferData(GL_SHADER_STORAGE_BUFFER, bufferBytes, nullptr, GL_DYNAMIC_DRAW);
    return buffer;
}

// The records must number at most maxParticlesPerSystem, or the write would not fit the buffer;
// makeParticleRecords keeps to that cap. The buffer stays bound, so the caller unbinds it.
void upload(const GlBuffer& buffer, const std::vector<glm::vec4>& records)
{
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, buffer.id());
    glBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, static_cast<GLsizeiptr>(records.size()) * recordBytes, records.data());
}

}  // namespace

ParticlePrograms::ParticlePrograms(ProgramSet& programs)
    : render(programs, {.vertex = "../shader/particle.vert",
                        .fragment = "../shader/particle.frag",
                        .geometry = "../shader/particle.geom",
                        .defines = {}}),
      compute(programs, {.compute = "../shader/particle.comp", .defines = {}})
{}

ParticleSystem::ParticleSystem(ParticlePrograms& programs, const glm::vec3& position, std::uint32_t count,
                               const glm::vec3& colour, int mode, const glm::vec3& velocityOffset)
    : systemColor_(colour),
      mode_(mode),
      programs_(&programs),
      requestedCount_(count)
{
    programs_->compute.use();
    for (std::size_t k = 0; k < 2; ++k) {
        positionBuffers_[k] = makeStorageBuffer();
        velocityBuffers_[k] = makeStorageBuffer();
        colourBuffers_[k] = makeStorageBuffer();
    }
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);

    // The counter must hold 0 before the first dispatch, because update resets it only after
    // reading it.
    const GLuint zero = 0;
    counterBuffer_ = makeBuffer();
    glBindBuffer(GL_ATOMIC_COUNTER_BUFFER, counterBuffer_.id());
    glBufferData(GL_ATOMIC_COUNTER_BUFFER, sizeof(GLuint), &zero, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ATOMIC_COUNTER_BUFFER, 0);

    readbackBuffer_ = makeBuffer();
    glBindBuffer(GL_COPY_WRITE_BUFFER, readbackBuffer_.id());
    glBufferData(GL_COPY_WRITE_BUFFER, sizeof(GLuint), nullptr, GL_DYNAMIC_READ);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);

    const ParticleRecords records = makeParticleRecords(position, count, mode, velocityOffset);
    // Taken from the records made, not from the request: a count above the cap is cut, and an
    // unknown mode gives 0, so the first advanceParticleSystems call removes that system.
    particleCount_ = static_cast<std::uint32_t>(records.positions.size());
    if (particleCount_ > 0) {
        upload(positionBuffers_[0], records.positions);
        upload(velocityBuffers_[0], records.velocities);
        upload(colourBuffers_[0], records.colours);
        glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
    }

    // A vertex array remembers the buffer bound when each attribute pointer was set, so each half
    // gets its own and draw switches halves by binding one object.
    for (std::size_t k = 0; k < 2; ++k) {
        vertexArrays_[k] = makeVertexArray();
        glBindVertexArray(vertexArrays_[k].id());
        glBindBuffer(GL_ARRAY_BUFFER, positionBuffers_[k].id());
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(recordBytes), nullptr);
        glEnableVertexAttribArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, colourBuffers_[k].id());
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(recordBytes), nullptr);
        glEnableVertexAttribArray(1);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void ParticleSystem::update(float deltaTime)
{
    if (!programs_->compute.linked()) {  // nothing can move the particles: the system is spent
        particleCount_ = 0;
        return;
    }
    programs_->compute.use();
    programs_->compute.uniformInt("mode", mode_);
    programs_->compute.uniformFloat("deltaTime", deltaTime);
    programs_->compute.uniformUInt("particleCount", particleCount_);
    programs_->compute.uniformUInt("maxParticles", maxParticlesPerSystem);

    // The halves swap roles on each update: with currentBuffer_ 0 the step reads half 0 and writes
    // half 1, and the next one reads 1 and writes 0.
    const std::size_t in = currentBuffer_;
    const std::size_t out = 1 - currentBuffer_;
    // These indices have to match the bindings the compute shader declares: 0 to 2 are read, 3 to
    // 5 written, 6 counts.
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, positionBuffers_[in].id());
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 1, velocityBuffers_[in].id());
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 2, colourBuffers_[in].id());
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 3, positionBuffers_[out].id());
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 4, velocityBuffers_[out].id());
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 5, colourBuffers_[out].id());
    glBindBufferBase(GL_ATOMIC_COUNTER_BUFFER, 6, counterBuffer_.id());
    currentBuffer_ = static_cast<std::uint32_t>(out);

    // The division rounds down, so the added group covers the remainder: 300 particles give 300 /
    // 256 + 1 = 2 groups, and 100 give 1.
    glDispatchCompute(particleCount_ / 256 + 1, 1, 1);
    glMemoryBarrier(GL_ATOMIC_COUNTER_BARRIER_BIT);

    // The counter comes back through a buffer of its own: copy, map, read,
    // zero, copy back, so the next dispatch starts counting from 0.
    glBindBuffer(GL_ATOMIC_COUNTER_BUFFER, counterBuffer_.id());
    glBindBuffer(GL_COPY_WRITE_BUFFER, readbackBuffer_.id());
    glCopyBufferSubData(GL_ATOMIC_COUNTER_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, sizeof(GLuint));
    auto* mapped = static_cast<GLuint*>(
        glMapBufferRange(GL_COPY_WRITE_BUFFER, 0, sizeof(GLuint), GL_MAP_READ_BIT | GL_MAP_WRITE_BIT));
    if (mapped != nullptr) {
        particleCount_ = *mapped;
        *mapped = 0;
        // The copy back needs the buffer unmapped first, since GL refuses to copy from a buffer
        // under an ordinary mapping.
        glUnmapBuffer(GL_COPY_WRITE_BUFFER);
    }
    glCopyBufferSubData(GL_COPY_WRITE_BUFFER, GL_ATOMIC_COUNTER_BUFFER, 0, 0, sizeof(GLuint));
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    glBindBuffer(GL_ATOMIC_COUNTER_BUFFER, 0);

    glMemoryBarrier(GL_VERTEX_ATTRIB_ARRAY_BARRIER_BIT);  // draw reads the records as vertices
}

PassState ParticleSystem::passState(const PassState& scene)
{
    PassState state = scene;
    state.cullBackFaces = false;
    return state;
}

void ParticleSystem::draw(const FrameInputs& frame, const PassState& scene)
{
    applyPassState(passState(scene));
    const glm::mat4& view = frame.view;
    programs_->render.use();
    programs_->render.uniformMat4("VP", frame.projection * view);
    // glm indexes column first, so these pick the first two rows of the view's rotation, which are
    // the camera's right and up axes in world space. An identity view gives (1, 0, 0) and (0, 1,
    // 0).
    programs_->render.uniformVec3("CameraRight_worldspace", {view[0][0], view[1][0], view[2][0]});
    programs_->render.uniformVec3("CameraUp_worldspace", {view[0][1], view[1][1], view[2][1]});
    programs_->render.uniformVec3("systemColor", systemColor_);
    programs_->render.uniformInt("mode", mode_);
    glBindVertexArray(vertexArrays_[currentBuffer_].id());
    // One point per live particle, which the geometry stage turns into a billboard; a count of 0
    // draws nothing.
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(particleCount_));
    glBindVertexArray(0);
    glUseProgram(0);
}

void advanceParticleSystems(std::vector<std::unique_ptr<ParticleSystem>>& systems, float deltaTime)
{
    for (auto it = systems.begin(); it != systems.end();) {
        // The test comes before the update, so a system whose last particle dies in this call
        // stays in the list, drawing nothing, until the next call erases it.
        if ((*it)->particleCount() == 0) {
            // erase returns the element after the removed one, so only the other branch steps the
            // iterator; stepping here too would skip a system.
            it = systems.erase(it);
        } else {
            (*it)->update(deltaTime);
            ++it;
        }
    }
}

std::array<GLuint, 8> ParticleSystem::bufferNames() const
{
    return {positionBuffers_[0].id(), positionBuffers_[1].id(), velocityBuffers_[0].id(), velocityBuffers_[1].id(),
            colourBuffers_[0].id(),   colourBuffers_[1].id(),   counterBuffer_.id(),      readbackBuffer_.id()};
}

std::array<GLuint, 2> ParticleSystem::vertexArrayNames() const
{
    return {vertexArrays_[0].id(), vertexArrays_[1].id()};
}

}  // namespace velmora
