/*
 * Places the four spot lights and moves them and the sun as pure functions of song progress. Each
 * frame's values come from progress and fixed data, not from the last frame, so a seek to any
 * moment gives the same lights as playing up to it. The sun's direction is set first, its position
 * follows from that, and its view matrix from the position.
 */
#include "core/Lights.h"

#include "core/Angles.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace velmora {
namespace {

constexpr glm::vec3 arenaCentre{0.0f};
constexpr glm::vec3 sunUp{0.0f, 1.0f, 0.0f};
// Used only where the sun looks straight along sunUp.
constexpr glm::vec3 sunUpWhenOverhead{0.0f, 0.0f, 1.0f};

}  // namespace

DirectionalLight::DirectionalLight()
    : lightView(sunView(position)),
      lightProjection(glm::ortho(-200.0f, 200.0f, -200.0f, 200.0f, 0.1f, 10000.0f))
{}

std::array<SpotLight, spotLightCount> makeSpotLights()
{
    struct Placement {
        glm::vec3 position;
        glm::vec3 direction;
        glm::vec3 colour;
    };
    constexpr Placement placements[4] = {
        {{25.0f, 25.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {{-25.0f, 25.0f, 0.0f}, {-1.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        {{0.0f, 25.0f, 25.0f}, {0.0f, -1.0f, 1.0f}, {0.0f, 0.0f, 1.0f}},
        {{0.0f, 25.0f, -25.0f}, {0.0f, -1.0f, -1.0f}, {0.0f, 1.0f, 1.0f}},
    };
    std::array<SpotLight, 4> lights{};
    for (std::size_t i = 0; i < lights.size(); ++i) {
        SpotLight& light = lights[i];
        light.position = placements[i].position;
        // Kept apart from direction, which animateSpotLight overwrites; swaying from the
        // overwritten value would compound frame after frame.
        light.baseDirection = placements[i].direction;
        light.direction = placements[i].direction;
        light.diffuse = placements[i].colour;
    }
    return lights;
}

glm::mat4 sunView(const glm::vec3& position)
{
    const glm::vec3 forward = arenaCentre - position;
    const float sideLength = glm::length(glm::cross(forward, sunUp));
    // The ratio of the two lengths is the sine of the angle to sunUp, so the test holds at any
    // distance.
    const bool overhead = !(sideLength > 1e-6f * glm::length(forward));
    return glm::lookAt(position, arenaCentre, overhead ? sunUpWhenOverhead : sunUp);
}

void animateSun(DirectionalLight& light, double progress)
{
    // At progress 0 the angle is 0, giving direction (0, 0, 0.5) and position (0, 0, -500), the
    // struct's own defaults.
    const float angle = static_cast<float>(progress) * 730.0f * degreesToRadians;
    light.direction = glm::vec3{0.0f, -0.5f * std::sin(angle), 0.5f * std::cos(angle)};
    light.position = light.direction * -1000.0f;
    light.lightView = sunView(light.position);
}

bool sunLightsTheAir(const DirectionalLight& sun)
{
    // As the light shafts' shader weighs it, from the direction it is given.
    const float height = -glm::normalize(sun.direction).y;
    return height > -0.05f;
}

void animateSpotLight(SpotLight& light, double progress)
{
    const float phase = static_cast<float>(progress) * 360.0f * 50.0f * degreesToRadians;
    // Swings between 0.2 and 1.2, so a base of (1, -1, 0) moves between (0.2, -1, 0) and (1.2, -1,
    // 0) and never tips over to the other side.
    const auto k = static_cast<float>(0.5 * static_cast<double>(std::cos(phase)) + 0.7);
    light.direction = glm::vec3{k * light.baseDirection.x, light.baseDirection.y, k * light.baseDirection.z};
}

}  // namespace velmora
