// The host-side start of a particle system: the draw order, the direction
// limit, the spawn point, and the shared normal samples of fountains.
#include "effects/ParticleRecords.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>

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

}  // namespace
}  // namespace velmora
