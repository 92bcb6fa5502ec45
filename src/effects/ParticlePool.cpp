#include "effects/ParticlePool.h"

#include <algorithm>
#include <cstddef>

namespace velmora {
namespace {

// The compute program's row of one system (std430: four uints).
struct SystemRow {
    GLuint firstIn;
    GLuint count;
    GLuint firstOut;
    GLuint survivors;
};
static_assert(sizeof(PooledParticle) == 64 && sizeof(SystemRow) == 16);

constexpr GLuint groupSize = 256;          // the compute program's local size
constexpr GLuint maxDispatchRows = 65535;  // the least GL_MAX_COMPUTE_WORK_GROUP_COUNT a driver may have

void label(const GlBuffer& buffer, const char* name)
{
    glObjectLabel(GL_BUFFER, buffer.id(), -1, name);
}

}  // namespace

ParticlePrograms::ParticlePrograms(ProgramSet& programs)
    : render(programs, {.vertex = "../shader/particle.vert", .fragment = "../shader/particle.frag", .defines = {}}),
      compute(programs, {.compute = "../shader/particle.comp", .defines = {}})
{}

ParticlePool::ParticlePool(ParticlePrograms& programs, std::uint32_t capacity)
    : programs_(&programs),
      capacity_(capacity)
{
    const auto bytes = static_cast<GLsizeiptr>(capacity_) * static_cast<GLsizeiptr>(sizeof(PooledParticle));
    for (std::size_t half = 0; half < 2; ++half) {
        particles_[half] = makeBuffer();
        glBindBuffer(GL_SHADER_STORAGE_BUFFER, particles_[half].id());
        glBufferData(GL_SHADER_STORAGE_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
        label(particles_[half], half == 0 ? "particles, half 0" : "particles, half 1");
    }
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
    systemTable_ = makeBuffer();
    noVertices_ = makeVertexArray();
    reserveSystems(64);
    label(systemTable_, "particle systems");
}

void ParticlePool::reserveSystems(std::size_t systems)
{
    if (systems <= tableRows_) {
        return;
    }
    tableRows_ = std::max(systems, 2 * tableRows_);
    // The same buffer, given more storage: its rows are written before each use.
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, systemTable_.id());
    glBufferData(GL_SHADER_STORAGE_BUFFER, static_cast<GLsizeiptr>(tableRows_ * sizeof(SystemRow)), nullptr,
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
}

void ParticlePool::spawn(const ParticleRequest& request)
{
    const ParticleRecords records =
        makeParticleRecords(request.position, request.count, request.mode, request.velocityOffset);
    const auto made = static_cast<std::uint32_t>(records.positions.size());
    ParticleRange range{
        .first = used_, .count = std::min(made, capacity_ - used_), .colour = request.colour, .mode = request.mode};
    if (range.count > 0) {
        const glm::vec4 look(request.colour, static_cast<float>(request.mode));
        std::vector<PooledParticle> particles(range.count);
        for (std::uint32_t i = 0; i < range.count; ++i) {
            particles[i] = {records.positions[i], records.velocities[i], records.colours[i], look};
        }
        glBindBuffer(GL_SHADER_STORAGE_BUFFER, particles_[current_].id());
        glBufferSubData(GL_SHADER_STORAGE_BUFFER, static_cast<GLintptr>(range.first * sizeof(PooledParticle)),
                        static_cast<GLsizeiptr>(particles.size() * sizeof(PooledParticle)), particles.data());
        glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
        used_ += range.count;
    }
    // An empty system (no room, no particles, an unknown mode) is kept until
    // the next update removes it, as every spent system is.
    systems_.push_back(range);
}

void ParticlePool::advance(float deltaTime)
{
    if (deltaTime <= 0.0f) {
        return;
    }
    std::erase_if(systems_, [](const ParticleRange& range) { return range.count == 0; });
    if (systems_.empty()) {
        used_ = 0;
        return;
    }
    if (!programs_->compute.linked()) {  // nothing can move the particles: every system is spent
        for (ParticleRange& range : systems_) {
            range.count = 0;
        }
        return;
    }

    // Each system's survivors go to the front of a range as long as its
    // particles are now, the ranges in the systems' order.
    reserveSystems(systems_.size());
    std::vector<SystemRow> rows(systems_.size());
    GLuint firstOut = 0;
    GLuint largest = 0;
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        rows[i] = {systems_[i].first, systems_[i].count, firstOut, 0};
        firstOut += systems_[i].count;
        largest = std::max(largest, systems_[i].count);
    }
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, systemTable_.id());
    glBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, static_cast<GLsizeiptr>(rows.size() * sizeof(SystemRow)), rows.data());

    const std::uint32_t in = current_;
    const std::uint32_t out = 1 - current_;
    programs_->compute.use();
    programs_->compute.uniformFloat("deltaTime", deltaTime);
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, particles_[in].id());
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 1, particles_[out].id());
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 2, systemTable_.id());
    // A row of work groups per system, as many as the largest system needs;
    // one dispatch unless there are more systems than a dispatch has rows.
    const auto systems = static_cast<GLuint>(systems_.size());
    for (GLuint firstSystem = 0; firstSystem < systems; firstSystem += maxDispatchRows) {
        programs_->compute.uniformUInt("firstSystem", firstSystem);
        glDispatchCompute((largest + groupSize - 1) / groupSize, std::min(maxDispatchRows, systems - firstSystem), 1);
    }

    // The one read-back of the frame: every system's survivors at once.
    glMemoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT);
    glGetBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, static_cast<GLsizeiptr>(rows.size() * sizeof(SystemRow)),
                       rows.data());
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
    glMemoryBarrier(GL_SHADER_STORAGE_BARRIER_BIT | GL_BUFFER_UPDATE_BARRIER_BIT);  // drawn and spawned into

    for (std::size_t i = 0; i < systems_.size(); ++i) {
        systems_[i].first = rows[i].firstOut;
        systems_[i].count = std::min(rows[i].survivors, rows[i].count);
    }
    current_ = out;
    used_ = firstOut;
}

void ParticlePool::clear()
{
    systems_.clear();
    used_ = 0;
}

PassState ParticlePool::passState(const PassState& scene)
{
    PassState state = scene;
    state.cullBackFaces = false;
    return state;
}

void ParticlePool::draw(const FrameInputs& frame, const PassState& scene)
{
    if (systems_.empty() || !programs_->render.linked()) {  // a program that did not build draws nothing
        return;
    }
    // One draw of every system's range, in the systems' order.
    std::vector<GLint> firsts(systems_.size());
    std::vector<GLsizei> counts(systems_.size());
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        firsts[i] = static_cast<GLint>(6 * systems_[i].first);
        counts[i] = static_cast<GLsizei>(6 * systems_[i].count);
    }
    applyPassState(passState(scene));
    const glm::mat4& view = frame.view;
    programs_->render.use();
    programs_->render.uniformMat4("VP", frame.projection * view);
    programs_->render.uniformVec3("CameraRight_worldspace", {view[0][0], view[1][0], view[2][0]});
    programs_->render.uniformVec3("CameraUp_worldspace", {view[0][1], view[1][1], view[2][1]});
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, particles_[current_].id());
    glBindVertexArray(noVertices_.id());
    glMultiDrawArrays(GL_TRIANGLES, firsts.data(), counts.data(), static_cast<GLsizei>(systems_.size()));
    glBindVertexArray(0);
    glUseProgram(0);
}

std::vector<PooledParticle> ParticlePool::readBack(std::size_t index) const
{
    const ParticleRange& range = systems_.at(index);
    std::vector<PooledParticle> particles(range.count);
    glMemoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT);
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, particles_[current_].id());
    glGetBufferSubData(GL_SHADER_STORAGE_BUFFER, static_cast<GLintptr>(range.first * sizeof(PooledParticle)),
                       static_cast<GLsizeiptr>(particles.size() * sizeof(PooledParticle)), particles.data());
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
    return particles;
}

std::array<GLuint, 3> ParticlePool::bufferNames() const
{
    return {particles_[0].id(), particles_[1].id(), systemTable_.id()};
}

std::array<GLuint, 1> ParticlePool::vertexArrayNames() const
{
    return {noVertices_.id()};
}

}  // namespace velmora
