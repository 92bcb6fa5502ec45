// The particle pool on a real context: the update's walk (spent systems go,
// a paused one moves nothing), each system keeping its own particles and look
// as others die around it, dropping everything, finite lives, and nothing left
// behind by the pool.
#include "CaseName.h"
#include "GlContext.h"
#include "effects/ParticlePool.h"
#include "effects/ParticleRecords.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>

namespace velmora {
namespace {

using testing::PrintTo;

// The pool loads ../shader/particle.*: run from a folder whose parent holds
// the staged shaders.
class ParticlePools : public testing::GlTest {
protected:
    void SetUp() override
    {
        testing::GlTest::SetUp();
        if (!IsSkipped()) {
            stage.emplace();
            programs.emplace(programSet);
            pool.emplace(*programs);
        }
        // The particles' lives come from the C library's generator: the same
        // draws whichever tests ran before.
        std::srand(1);
    }
    void TearDown() override
    {
        pool.reset();
        programs.reset();
        stage.reset();
        testing::GlTest::TearDown();
    }
    std::optional<testing::InStageFolder> stage;
    ProgramSet programSet;
    std::optional<ParticlePrograms> programs;
    std::optional<ParticlePool> pool;
};

ParticleRequest burstAt(const glm::vec3& position, std::uint32_t count, const glm::vec3& colour)
{
    return {position, count, colour, burstMode, glm::vec3{0}};
}

ParticleRequest fountainAt(const glm::vec3& position, const glm::vec3& colour)
{
    return {position, 1024u, colour, fountainMode, glm::vec3{5, 55, 5}};
}

TEST_F(ParticlePools, EmptyOrUnknownSystemsAreRemovedWithoutAnUpdate)
{
    pool->spawn(burstAt(glm::vec3{0}, 0u, glm::vec3{3}));
    pool->spawn({glm::vec3{0}, 64u, glm::vec3{3}, 2, glm::vec3{0}});
    pool->spawn(burstAt(glm::vec3{0}, 32u, glm::vec3{3}));
    ASSERT_EQ(pool->systemCount(), 3u);
    EXPECT_EQ(pool->systems()[0].count, 0u);
    EXPECT_EQ(pool->systems()[1].count, 0u);
    EXPECT_EQ(pool->systems()[2].count, 32u);
    pool->advance(0.016f);
    ASSERT_EQ(pool->systemCount(), 1u);
    EXPECT_EQ(pool->systems()[0].count, 32u) << "nobody dies in 16 ms... unless born with no life";
    EXPECT_EQ(pool->currentBuffer(), 1u) << "the live system was updated once";
}

TEST_F(ParticlePools, UpdatesFlipTheHalvesAndEveryKindDiesInFiniteTime)
{
    pool->spawn(burstAt({0, 0, 0}, 256, {10, 10, 10}));
    pool->spawn(fountainAt({31, -25, 31}, {3, 3, 3}));
    EXPECT_EQ(pool->currentBuffer(), 0u);
    pool->advance(0.001f);
    EXPECT_EQ(pool->currentBuffer(), 1u);
    EXPECT_EQ(pool->systems()[0].count, 256u) << "nobody dies in a millisecond... unless born with no life";
    pool->advance(0.001f);
    EXPECT_EQ(pool->currentBuffer(), 0u);

    const auto fountainCount = [&] {
        for (const ParticleRange& range : pool->systems()) {
            if (range.mode == fountainMode) {
                return range.count;
            }
        }
        return 0u;
    };
    int frames = 0;
    std::uint32_t previous = fountainCount();
    while (pool->systemCount() > 0 && frames < 2000) {
        pool->advance(1.0f / 60.0f);
        EXPECT_LE(fountainCount(), previous) << "particles only die";
        previous = fountainCount();
        ++frames;
    }
    EXPECT_EQ(pool->systemCount(), 0u) << "spent systems stay";
    EXPECT_GT(frames, 2 * 60) << "fountain particles arc for seconds before they land";
    EXPECT_LE(frames, 9 * 60 + 2) << "a fountain lives at most nine seconds";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Every particle of every system, as bytes.
std::vector<std::vector<PooledParticle>> everyParticle(const ParticlePool& pool)
{
    std::vector<std::vector<PooledParticle>> particles;
    for (std::size_t i = 0; i < pool.systemCount(); ++i) {
        particles.push_back(pool.readBack(i));
    }
    return particles;
}

bool sameBytes(const std::vector<std::vector<PooledParticle>>& a, const std::vector<std::vector<PooledParticle>>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size() ||
            std::memcmp(a[i].data(), b[i].data(), a[i].size() * sizeof(PooledParticle)) != 0) {
            return false;
        }
    }
    return true;
}

TEST_F(ParticlePools, APausedUpdateLeavesEveryParticleAsItIs)
{
    pool->spawn(burstAt({0, 10, 0}, 256, {10, 10, 10}));
    pool->spawn(fountainAt({31, -25, 31}, {3, 3, 3}));
    pool->advance(0.1f);
    pool->spawn(burstAt({5, 0, 0}, 32, {4, 2, 1}));  // born while the show is paused
    const auto before = everyParticle(*pool);
    const std::vector<ParticleRange> ranges(pool->systems().begin(), pool->systems().end());
    const std::uint32_t half = pool->currentBuffer();

    for (const float paused : {0.0f, -0.5f}) {
        pool->advance(paused);
        EXPECT_EQ(pool->currentBuffer(), half) << paused;
        ASSERT_EQ(pool->systemCount(), ranges.size()) << paused;
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            EXPECT_EQ(pool->systems()[i].first, ranges[i].first) << paused;
            EXPECT_EQ(pool->systems()[i].count, ranges[i].count) << paused;
        }
        EXPECT_TRUE(sameBytes(everyParticle(*pool), before)) << "a paused update moved or repacked particles";
    }
    pool->advance(0.1f);
    EXPECT_FALSE(sameBytes(everyParticle(*pool), before)) << "a running update moved nothing: the test sees nothing";
}

// A sequence of systems, the short-lived bursts among long-lived fountains,
// updated past the bursts' lives; some born later. Every system must keep
// its own particles: its look, near its own spawn point, in a range of its
// own, the ranges in the systems' order.
struct SurvivalCase {
    const char* name;
    std::vector<ParticleRequest> first;  // spawned at once
    int updates;                         // then this many updates of 0.25 s
    std::vector<ParticleRequest> later;  // then these, and as many updates again
};

const SurvivalCase survivalCases[] = {
    {"ABurstBetweenTwoFountainsDies",
     {fountainAt({-31, -25, 31}, {1, 0, 0}), burstAt({0, 0, 0}, 256, {0, 1, 0}), fountainAt({31, -25, -31}, {0, 0, 1})},
     8,
     {}},
    {"TheFirstSystemDiesAndTheOthersMoveDown",
     {burstAt({0, 5, 0}, 512, {2, 2, 0}), fountainAt({31, -25, 31}, {0, 2, 2}), burstAt({-10, 0, 0}, 32, {2, 0, 2})},
     8,
     {}},
    {"SystemsBornAfterDeathsTakeTheirOwnRanges",
     {burstAt({0, 0, 0}, 256, {1, 1, 0}), fountainAt({-31, -25, -31}, {0, 1, 1})},
     7,
     {burstAt({20, 0, 0}, 64, {1, 0, 1}), fountainAt({31, -25, 31}, {3, 1, 2}), burstAt({-20, 0, 0}, 16, {5, 5, 5})}},
};

class ParticleSurvival : public ParticlePools, public ::testing::WithParamInterface<SurvivalCase> {};

// How far a particle of `request` can be from its spawn point after `seconds`.
float reach(const ParticleRequest& request, float seconds)
{
    const float speed = request.mode == fountainMode ? 15.0f + glm::length(request.velocityOffset) : 10.0f;
    return (speed + 24.0f * seconds) * seconds + 0.5f;
}

TEST_P(ParticleSurvival, EverySystemKeepsItsOwnParticles)
{
    const SurvivalCase& c = GetParam();
    std::vector<std::pair<ParticleRequest, float>> alive;  // each live system's request and age
    const auto spawn = [&](const std::vector<ParticleRequest>& requests) {
        for (const ParticleRequest& request : requests) {
            pool->spawn(request);
            alive.emplace_back(request, 0.0f);
        }
    };
    const auto run = [&] {
        for (int update = 0; update < c.updates; ++update) {
            pool->advance(0.25f);
            for (auto& system : alive) {
                system.second += 0.25f;
            }
            // The systems the pool dropped are the bursts, whose lives are
            // at most 1.5 s; fountains outlive the run.
            std::erase_if(alive,
                          [](const auto& system) { return system.first.mode == burstMode && system.second >= 1.75f; });
        }
    };
    spawn(c.first);
    run();
    spawn(c.later);
    run();

    ASSERT_EQ(pool->systemCount(), alive.size()) << "spent systems stay, or live ones went";
    std::uint32_t end = 0;
    for (std::size_t i = 0; i < alive.size(); ++i) {
        const ParticleRequest& request = alive[i].first;
        const ParticleRange& range = pool->systems()[i];
        EXPECT_EQ(range.colour, request.colour) << i;
        EXPECT_EQ(range.mode, request.mode) << i;
        EXPECT_GE(range.first, end) << "system " << i << " overlaps the one before";
        end = range.first + range.count;
        EXPECT_LE(end, pool->capacity());
        EXPECT_GT(range.count, 0u) << i;
        const std::vector<PooledParticle> particles = pool->readBack(i);
        std::size_t strangers = 0;
        std::size_t astray = 0;
        for (const PooledParticle& particle : particles) {
            strangers += glm::vec4(request.colour, static_cast<float>(request.mode)) != particle.look ? 1 : 0;
            astray +=
                glm::distance(glm::vec3(particle.position), request.position) > reach(request, alive[i].second) ? 1 : 0;
        }
        EXPECT_EQ(strangers, 0u) << "system " << i << " holds another system's particles";
        EXPECT_EQ(astray, 0u) << "system " << i << " holds particles far from its spawn point";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Cases, ParticleSurvival, ::testing::ValuesIn(survivalCases), testing::CaseName{});

// The pool drawn into the 64 x 64 picture, seen from 12 units in front of
// the origin; the picture read back as RGBA.
std::vector<unsigned char> drawn(ParticlePool& pool)
{
    FrameInputs frame;
    frame.width = testing::screenSize;
    frame.height = testing::screenSize;
    frame.view = glm::lookAt(glm::vec3{0, 0, 12}, glm::vec3{0}, glm::vec3{0, 1, 0});
    frame.projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
    const PassState scene = scenePass(testing::screenFramebuffer(), {0, 0, testing::screenSize, testing::screenSize});
    applyPassState(scene);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    pool.draw(frame, scene);
    glFinish();
    std::vector<unsigned char> rgba(static_cast<std::size_t>(testing::screenSize * testing::screenSize * 4));
    testing::bindScreenForReading();
    glReadPixels(0, 0, testing::screenSize, testing::screenSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// Lit pixels of the picture's left and right halves whose red or blue
// channel leads.
struct Halves {
    int redLeft = 0;
    int blueLeft = 0;
    int redRight = 0;
    int blueRight = 0;
    int lit() const { return redLeft + blueLeft + redRight + blueRight; }
};

Halves halves(const std::vector<unsigned char>& rgba)
{
    Halves h;
    for (int y = 0; y < testing::screenSize; ++y) {
        for (int x = 0; x < testing::screenSize; ++x) {
            const unsigned char* p = &rgba[static_cast<std::size_t>((y * testing::screenSize + x) * 4)];
            const bool left = x < testing::screenSize / 2;
            if (p[0] > p[2] + 60) {
                (left ? h.redLeft : h.redRight) += 1;
            } else if (p[2] > p[0] + 60) {
                (left ? h.blueLeft : h.blueRight) += 1;
            }
        }
    }
    return h;
}

TEST_F(ParticlePools, EachSystemIsDrawnInItsOwnColourAndDroppingThemAllLeavesNothing)
{
    // A spent system first, so that the live ones move down in the pool.
    pool->spawn(burstAt({0, 0, 0}, 256, {0, 10, 0}));
    pool->advance(1.0f);  // a step longer than a second is cut to one
    pool->advance(1.0f);
    pool->spawn(burstAt({-3, 0, 0}, 256, {10, 0, 0}));
    pool->spawn(burstAt({3, 0, 0}, 256, {0, 0, 10}));
    pool->advance(0.05f);
    ASSERT_EQ(pool->systemCount(), 2u);
    EXPECT_EQ(pool->systems()[0].first, 0u);
    const Halves seen = halves(drawn(*pool));
    EXPECT_GT(seen.redLeft, 20) << "the red burst is not drawn where it is";
    EXPECT_GT(seen.blueRight, 20) << "the blue burst is not drawn where it is";
    EXPECT_EQ(seen.blueLeft, 0) << "the red burst's particles drawn blue";
    EXPECT_EQ(seen.redRight, 0) << "the blue burst's particles drawn red";

    pool->clear();
    EXPECT_EQ(pool->systemCount(), 0u);
    EXPECT_EQ(halves(drawn(*pool)).lit(), 0) << "dropped particles are still drawn";
    pool->advance(0.05f);
    EXPECT_EQ(halves(drawn(*pool)).lit(), 0) << "dropped particles came back with an update";

    pool->spawn(burstAt({3, 0, 0}, 256, {0, 0, 10}));
    EXPECT_EQ(pool->systems()[0].first, 0u) << "the dropped systems still hold their room";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ParticlePools, ARequestLargerThanTheRoomLeftIsClampedAndKeepsTheSystemsBefore)
{
    pool.reset();
    ParticlePool small(*programs, 1000);
    small.spawn(burstAt({0, 0, 0}, 600, {1, 1, 1}));
    small.spawn(burstAt({0, 0, 0}, 600, {2, 2, 2}));
    small.spawn(burstAt({0, 0, 0}, 600, {3, 3, 3}));
    ASSERT_EQ(small.systemCount(), 3u);
    EXPECT_EQ(small.systems()[0].count, 600u);
    EXPECT_EQ(small.systems()[1].count, 400u);
    EXPECT_EQ(small.systems()[2].count, 0u);
    small.advance(0.001f);
    ASSERT_EQ(small.systemCount(), 2u);
    EXPECT_EQ(small.systems()[1].first + small.systems()[1].count, 1000u);
    EXPECT_EQ(small.readBack(1).front().look, glm::vec4(2, 2, 2, burstMode));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ParticlePools, ADestroyedPoolLeavesNoGraphicsObjectBehind)
{
    std::vector<GLuint> buffers;
    std::vector<GLuint> vertexArrays;
    pool.reset();
    for (int i = 0; i < 20; ++i) {
        ParticlePool other(*programs);
        other.spawn(burstAt({0, 0, 0}, 32, {3, 3, 3}));
        other.advance(0.016f);
        other.draw(FrameInputs{}, scenePass(testing::screenFramebuffer(), {0, 0, 64, 64}));
        for (const GLuint name : other.bufferNames()) {
            buffers.push_back(name);
        }
        for (const GLuint name : other.vertexArrayNames()) {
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
// dropped. Once warmed up, memory stays where it is, births make no graphics
// objects (the pool's own stay the same), and the pool's objects go with it.
TEST_F(ParticlePools, ALongRunOfBirthsAndDeathsLeavesMemoryAndObjectsFlat)
{
    const auto runFrames = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            for (int i = 0; i < 3; ++i) {
                const float x = static_cast<float>((frame * 7 + i * 13) % 40 - 20);
                pool->spawn(burstAt(glm::vec3{x, 0, -x}, 512u, glm::vec3{4, 2, 1}));
            }
            if (frame % 25 == 0) {
                pool->spawn(fountainAt(glm::vec3{31, -25, 31}, glm::vec3{3}));
            }
            pool->advance(0.25f);  // long frames: lives end within a few
            pool->draw(FrameInputs{}, scenePass(testing::screenFramebuffer(), {0, 0, 64, 64}));
        }
        glFinish();
    };

    const auto buffers = pool->bufferNames();
    const auto vertexArrays = pool->vertexArrayNames();
    runFrames(100);
    const std::size_t warm = residentBytes();
    const std::size_t warmLive = pool->systemCount();
    runFrames(400);
    const std::size_t after = residentBytes();

    EXPECT_LE(pool->systemCount(), warmLive + 4) << "systems pile up instead of dying";
#ifndef __SANITIZE_ADDRESS__  // AddressSanitizer holds freed memory back on purpose; its leak check covers this
    EXPECT_LT(after, warm + 16u * 1024u * 1024u)
        << "resident memory grew from " << warm / 1024 << " KiB to " << after / 1024 << " KiB over 1,216 more systems";
#else
    (void)warm;
    (void)after;
#endif
    EXPECT_EQ(pool->bufferNames(), buffers) << "the pool's buffers were remade";
    EXPECT_EQ(pool->vertexArrayNames(), vertexArrays);
    pool.reset();
    for (const GLuint name : buffers) {
        EXPECT_EQ(glIsBuffer(name), GL_FALSE) << name;
    }
    for (const GLuint name : vertexArrays) {
        EXPECT_EQ(glIsVertexArray(name), GL_FALSE) << name;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace velmora
