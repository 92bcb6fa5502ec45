// The host-side start of a particle system: the draw order, the direction
// limit, the spawn point, the shared normal samples of fountains, and the
// systems an update asks for (fountains that rise, hits that burst).
#include "effects/ParticleRecords.h"
#include "core/Timeline.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace velmora {
namespace {

// A uniform source that replays a script, so every draw can be traced.
std::function<float()> scripted(std::vector<float> values)
{
    auto index = std::make_shared<std::size_t>(0);
    return [values = std::move(values), index] { return values[(*index)++ % values.size()]; };
}

TEST(ParticleRecords, BurstDrawsLifeColourThenDirectionInItsOrder)
{
    // life, blue, green, red, direction z, y, x (as 2u - 1)
    const auto records =
        makeParticleRecords({1, 2, 3}, 1, burstMode, {9, 9, 9}, scripted({0.5f, 0.1f, 0.2f, 0.3f, 0.75f, 0.5f, 0.25f}));
    ASSERT_EQ(records.positions.size(), 1u);
    EXPECT_EQ(records.positions[0], glm::vec4(1, 2, 3, 0.75f));
    EXPECT_EQ(records.colours[0], glm::vec4(0.3f, 0.2f, 0.1f, 1.0f));
    // direction (-0.5, 0, 0.5) is inside the unit ball: used as drawn; a burst
    // ignores the offset.
    EXPECT_NEAR(records.velocities[0].x, -5.0f, 1e-5f);
    EXPECT_NEAR(records.velocities[0].y, 0.0f, 1e-5f);
    EXPECT_NEAR(records.velocities[0].z, 5.0f, 1e-5f);
    EXPECT_EQ(records.velocities[0].w, 1.0f);
}

TEST(ParticleRecords, DirectionsOutsideTheUnitBallAreMovedOntoIt)
{
    // u = 1 for every draw: direction (1, 1, 1) becomes (1, 1, 1) / sqrt(3).
    const auto records = makeParticleRecords({0, 0, 0}, 3, burstMode, {}, [] { return 1.0f; });
    const float component = 10.0f / std::sqrt(3.0f);
    for (const glm::vec4& velocity : records.velocities) {
        EXPECT_NEAR(velocity.x, component, 1e-4f);
        EXPECT_NEAR(velocity.y, component, 1e-4f);
        EXPECT_NEAR(velocity.z, component, 1e-4f);
    }
}

TEST(ParticleRecords, EveryParticleStartsAtTheSpawnPoint)
{
    const glm::vec3 spawn{-22.5f, 1.25f, 7.0f};
    const auto records = makeParticleRecords(spawn, 256, burstMode, {});
    ASSERT_EQ(records.positions.size(), 256u);
    for (const glm::vec4& position : records.positions) {
        EXPECT_EQ(glm::vec3(position), spawn);
        EXPECT_GE(position.w, 0.0f);
        EXPECT_LE(position.w, 1.5f);
    }
    for (const glm::vec4& velocity : records.velocities) {
        EXPECT_LE(glm::length(glm::vec3(velocity)), 10.0f + 1e-4f);
    }
}

TEST(ParticleRecords, FountainsShareTheirNormalSamples)
{
    const glm::vec3 offsetA{5, 55, 5};
    const glm::vec3 offsetB{-5, 55, -5};
    const auto a = makeParticleRecords({31, -25, 31}, 1024, fountainMode, offsetA);
    const auto b = makeParticleRecords({-31, -25, -31}, 1024, fountainMode, offsetB);
    ASSERT_EQ(a.velocities.size(), 1024u);
    bool uniformDrawsDiffer = false;
    for (std::size_t i = 0; i < a.velocities.size(); ++i) {
        // Velocities differ only by the offsets; the drift sample is shared.
        const glm::vec3 relativeA = glm::vec3(a.velocities[i]) - offsetA;
        const glm::vec3 relativeB = glm::vec3(b.velocities[i]) - offsetB;
        EXPECT_NEAR(glm::length(relativeA - relativeB), 0.0f, 1e-4f);
        EXPECT_EQ(a.velocities[i].w, b.velocities[i].w);
        EXPECT_LE(glm::length(relativeA), 15.0f + 1e-3f);
        uniformDrawsDiffer = uniformDrawsDiffer || a.colours[i] != b.colours[i];
    }
    EXPECT_TRUE(uniformDrawsDiffer) << "the C generator's draws go on from system to system";
}

TEST(ParticleRecords, OtherModesAndEmptyRequestsMakeNothingAndHugeOnesAreClamped)
{
    EXPECT_TRUE(makeParticleRecords({}, 100, 2, {}).positions.empty());
    EXPECT_TRUE(makeParticleRecords({}, 100, -1, {}).positions.empty());
    EXPECT_TRUE(makeParticleRecords({}, 0, burstMode, {}).positions.empty());
    EXPECT_EQ(makeParticleRecords({}, 40000, burstMode, {}).positions.size(), maxParticlesPerSystem);
}

// One update's new systems as the frame makes them: every fountain of every
// burst rises up and away from the arena and lives long; every hit request
// bursts where it was asked, with its own count and colour, all round.
TEST(ParticleRequests, FountainsRiseAwayFromTheArenaAndHitsBurstWhereTheyWereAsked)
{
    const std::vector<ParticleSpawn> spawns = {
        {{24.0f, 3.0f, -2.0f}, wallHitParticleCount, wallHitParticleColour},
        {{-7.5f, 11.25f, 2.5f}, brickHitParticleCount, brickHitParticleColour},
    };
    const std::vector<ParticleRequest> requests = particleRequests(2, spawns);
    ASSERT_EQ(requests.size(), 2 * fountains.size() + spawns.size()) << "two bursts of four fountains, then the hits";
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const ParticleRequest& request = requests[i];
        // The particles' mean start velocity: where the cloud as a whole goes.
        const ParticleRecords records =
            makeParticleRecords(request.position, request.count, request.mode, request.velocityOffset);
        ASSERT_EQ(records.positions.size(), request.count);
        glm::vec3 mean{0.0f};
        float longestLife = 0.0f;
        for (std::size_t p = 0; p < records.velocities.size(); ++p) {
            mean += glm::vec3(records.velocities[p]) / static_cast<float>(request.count);
            longestLife = std::max(longestLife, records.positions[p].w);
        }
        if (i < 2 * fountains.size()) {
            SCOPED_TRACE("fountain " + std::to_string(i));
            EXPECT_EQ(request.mode, fountainMode);
            EXPECT_EQ(request.position, fountains[i % fountains.size()].position);
            EXPECT_GT(mean.y, 30.0f) << "rises";
            EXPECT_GT(mean.x * request.position.x, 0.0f) << "away from the arena";
            EXPECT_GT(mean.z * request.position.z, 0.0f) << "away from the arena";
            EXPECT_GT(longestLife, 5.0f) << "a fountain plays for seconds";
        } else {
            const ParticleSpawn& spawn = spawns[i - 2 * fountains.size()];
            SCOPED_TRACE("hit " + std::to_string(i));
            EXPECT_EQ(request.mode, burstMode);
            EXPECT_EQ(request.position, spawn.position);
            EXPECT_EQ(request.count, static_cast<std::uint32_t>(spawn.count));
            EXPECT_EQ(request.colour, spawn.colour);
            EXPECT_LT(glm::length(mean), 2.0f) << "a burst flies out all round, not one way";
            EXPECT_LE(longestLife, 1.5f) << "a burst is over in a moment";
        }
    }
    EXPECT_TRUE(particleRequests(0, {}).empty());
}

}  // namespace
}  // namespace velmora
