// Particle systems on a real context: the owner's walk, the buffer flip,
// finite lives, and nothing left behind by a destroyed system.
#include "GlContext.h"
#include "effects/ParticleRecords.h"
#include "effects/ParticleSystem.h"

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
        }
    }
    void TearDown() override
    {
        stage.reset();
        testing::GlTest::TearDown();
    }
    std::optional<testing::InStageFolder> stage;
};

TEST_F(ParticleSystems, EmptyOrUnknownSystemsAreRemovedWithoutAnUpdate)
{
    std::vector<std::unique_ptr<ParticleSystem>> systems;
    systems.push_back(std::make_unique<ParticleSystem>(glm::vec3{0}, 0u, glm::vec3{3}, burstMode, glm::vec3{0}));
    systems.push_back(std::make_unique<ParticleSystem>(glm::vec3{0}, 64u, glm::vec3{3}, 2, glm::vec3{0}));
    systems.push_back(std::make_unique<ParticleSystem>(glm::vec3{0}, 32u, glm::vec3{3}, burstMode, glm::vec3{0}));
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
    ParticleSystem burst({0, 0, 0}, 256, {10, 10, 10}, burstMode, {0, 0, 0});
    ParticleSystem fountain({31, -25, 31}, 1024, {3, 3, 3}, fountainMode, {5, 55, 5});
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
    std::vector<GLuint> programs;
    // Mesa keeps a reference to the last program it ran until another one
    // runs, so the last system's programs may linger; a 21st system ends that.
    for (int i = 0; i < 21; ++i) {
        ParticleSystem system({0, 0, 0}, 32, {3, 3, 3}, burstMode, {0, 0, 0});
        system.update(0.016f);
        system.draw(glm::mat4(1.0f), glm::mat4(1.0f));
        if (i == 20) {
            break;
        }
        for (const GLuint name : system.bufferNames()) {
            buffers.push_back(name);
        }
        for (const GLuint name : system.vertexArrayNames()) {
            vertexArrays.push_back(name);
        }
        for (const GLuint name : system.programNames()) {
            programs.push_back(name);
        }
    }
    for (const GLuint name : buffers) {
        EXPECT_EQ(glIsBuffer(name), GL_FALSE) << name;
    }
    for (const GLuint name : vertexArrays) {
        EXPECT_EQ(glIsVertexArray(name), GL_FALSE) << name;
    }
    for (const GLuint name : programs) {
        EXPECT_EQ(glIsProgram(name), GL_FALSE) << name;
    }
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE)) << "the draw turns culling back on";
}

}  // namespace
}  // namespace velmora
