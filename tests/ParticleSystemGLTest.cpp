// Particle systems on a real context: the owner's walk, the buffer flip,
// finite lives, and nothing left behind by a destroyed system.
#include "GlContext.h"
#include "effects/ParticleRecords.h"
#include "effects/ParticleSystem.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>

namespace velmora {
namespace {

// The systems load ../shader/particle.*: run from a folder whose parent holds
// the staged shaders.
class ParticleSystems : public testing::GlTest {
protected:
    void SetUp() override
    {
        testing::GlTest::SetUp();
        if (!IsSkipped()) {
            stage.emplace();
            programs.emplace(programSet);
        }
        // The particles' lives come from the C library's generator: the same
        // draws whichever tests ran before.
        std::srand(1);
    }
    void TearDown() override
    {
        programs.reset();
        stage.reset();
        testing::GlTest::TearDown();
    }
    std::optional<testing::InStageFolder> stage;
    ProgramSet programSet;
    std::optional<ParticlePrograms> programs;
};

TEST_F(ParticleSystems, EmptyOrUnknownSystemsAreRemovedWithoutAnUpdate)
{
    std::vector<std::unique_ptr<ParticleSystem>> systems;
    systems.push_back(
        std::make_unique<ParticleSystem>(*programs, glm::vec3{0}, 0u, glm::vec3{3}, burstMode, glm::vec3{0}));
    systems.push_back(std::make_unique<ParticleSystem>(*programs, glm::vec3{0}, 64u, glm::vec3{3}, 2, glm::vec3{0}));
    systems.push_back(
        std::make_unique<ParticleSystem>(*programs, glm::vec3{0}, 32u, glm::vec3{3}, burstMode, glm::vec3{0}));
    EXPECT_EQ(systems[0]->particleCount(), 0u);
    EXPECT_EQ(systems[1]->particleCount(), 0u);
    EXPECT_EQ(systems[2]->particleCount(), 32u);
    advanceParticleSystems(systems, 0.016f);
    ASSERT_EQ(systems.size(), 1u);
    EXPECT_EQ(systems[0]->requestedCount(), 32u);
    EXPECT_EQ(systems[0]->currentBuffer(), 1u) << "the live system was updated once";
}

TEST_F(ParticleSystems, UpdatesFlipTheBuffersAndEveryKindDiesInFiniteTime)
{
    ParticleSystem burst(*programs, {0, 0, 0}, 256, {10, 10, 10}, burstMode, {0, 0, 0});
    ParticleSystem fountain(*programs, {31, -25, 31}, 1024, {3, 3, 3}, fountainMode, {5, 55, 5});
    EXPECT_EQ(burst.currentBuffer(), 0u);
    burst.update(0.001f);
    EXPECT_EQ(burst.currentBuffer(), 1u);
    EXPECT_EQ(burst.particleCount(), 256u) << "nobody dies in a millisecond... unless born with no life";
    burst.update(0.001f);
    EXPECT_EQ(burst.currentBuffer(), 0u);

    int frames = 0;
    std::uint32_t previous = fountain.particleCount();
    while ((burst.particleCount() > 0 || fountain.particleCount() > 0) && frames < 2000) {
        burst.update(1.0f / 60.0f);
        fountain.update(1.0f / 60.0f);
        EXPECT_LE(fountain.particleCount(), previous) << "particles only die";
        previous = fountain.particleCount();
        ++frames;
    }
    EXPECT_EQ(burst.particleCount(), 0u);
    EXPECT_EQ(fountain.particleCount(), 0u);
    EXPECT_GT(frames, 2 * 60) << "fountain particles arc for seconds before they land";
    EXPECT_LE(frames, 9 * 60 + 1) << "a fountain lives at most nine seconds";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ParticleSystems, ADestroyedSystemLeavesNoGraphicsObjectBehind)
{
    std::vector<GLuint> buffers;
    std::vector<GLuint> vertexArrays;
    for (int i = 0; i < 20; ++i) {
        ParticleSystem system(*programs, {0, 0, 0}, 32, {3, 3, 3}, burstMode, {0, 0, 0});
        system.update(0.016f);
        system.draw(FrameInputs{}, scenePass(testing::screenFramebuffer(), {0, 0, 64, 64}));
        for (const GLuint name : system.bufferNames()) {
            buffers.push_back(name);
        }
        for (const GLuint name : system.vertexArrayNames()) {
            vertexArrays.push_back(name);
        }
    }
    for (const GLuint name : buffers) {
        EXPECT_EQ(glIsBuffer(name), GL_FALSE) << name;
    }
    for (const GLuint name : vertexArrays) {
        EXPECT_EQ(glIsVertexArray(name), GL_FALSE) << name;
    }
}

// Resident memory of this process, from /proc/self/statm.
std::size_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t totalPages = 0;
    std::size_t residentPages = 0;
    statm >> totalPages >> residentPages;
    return residentPages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// The demo's pattern over a long run: a few systems born every frame (bursts
// and now and then a set of fountains), all updated and drawn, the dead ones
// dropped. Once warmed up, memory stays where it is and every system's graphics
// objects are gone with it. Each system owns megabytes of particle buffers, so even
// a small share of them left behind would show.
TEST_F(ParticleSystems, ALongRunOfBirthsAndDeathsLeavesMemoryAndObjectsFlat)
{
    std::vector<std::unique_ptr<ParticleSystem>> systems;
    std::vector<GLuint> buffers;
    const auto runFrames = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            for (int i = 0; i < 3; ++i) {
                const float x = static_cast<float>((frame * 7 + i * 13) % 40 - 20);
                systems.push_back(std::make_unique<ParticleSystem>(*programs, glm::vec3{x, 0, -x}, 512u,
                                                                   glm::vec3{4, 2, 1}, burstMode, glm::vec3{0}));
            }
            if (frame % 25 == 0) {
                systems.push_back(std::make_unique<ParticleSystem>(*programs, glm::vec3{31, -25, 31}, 1024u,
                                                                   glm::vec3{3}, fountainMode, glm::vec3{5, 55, 5}));
            }
            for (const auto& system : systems) {
                for (const GLuint name : system->bufferNames()) {
                    buffers.push_back(name);
                }
            }
            advanceParticleSystems(systems, 0.25f);  // long frames: lives end within a few
            for (const auto& system : systems) {
                system->draw(FrameInputs{}, scenePass(testing::screenFramebuffer(), {0, 0, 64, 64}));
            }
        }
        glFinish();
    };

    runFrames(100);
    const std::size_t warm = residentBytes();
    const std::size_t warmLive = systems.size();
    runFrames(400);
    const std::size_t after = residentBytes();

    EXPECT_LE(systems.size(), warmLive + 4) << "systems pile up instead of dying";
#ifndef __SANITIZE_ADDRESS__  // AddressSanitizer holds freed memory back on purpose; its leak check covers this
    EXPECT_LT(after, warm + 16u * 1024u * 1024u)
        << "resident memory grew from " << warm / 1024 << " KiB to " << after / 1024 << " KiB over 1,216 more systems";
#else
    (void)warm;
    (void)after;
#endif
    systems.clear();
    std::sort(buffers.begin(), buffers.end());
    buffers.erase(std::unique(buffers.begin(), buffers.end()), buffers.end());
    const auto stillThere =
        std::count_if(buffers.begin(), buffers.end(), [](GLuint name) { return glIsBuffer(name) == GL_TRUE; });
    EXPECT_EQ(stillThere, 0) << "buffers of destroyed systems are still alive";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace velmora
