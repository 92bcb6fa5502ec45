// The scene's light records: one sun that circles the arena and casts the
// shadows, and four coloured spot lights on the arena's upper edges, shining out
// and down. Plain data plus the per-frame animation, free of any GL call.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>

namespace velmora {

struct DirectionalLight {
    DirectionalLight();

    glm::vec3 position{0.0f, 0.0f, -500.0f};  // always direction * -1000
    glm::vec3 direction{0.0f, 0.0f, 0.5f};    // not normalised: length 0.5
    glm::vec3 ambient{0.2f, 0.2f, 0.2f};
    glm::vec3 diffuse{0.5f, 0.5f, 0.5f};
    glm::vec3 specular{0.8f, 0.8f, 0.8f};
    glm::mat4 lightView;
    glm::mat4 lightProjection;  // a 400 x 400 square around the light's axis
};

struct SpotLight {
    glm::vec3 position;
    glm::vec3 direction;        // this frame's cone axis, not normalised
    glm::vec3 baseDirection;    // what the sway is computed from
    float cutOff = 5.0f;        // inner cone half-angle, degrees
    float outerCutOff = 30.0f;  // outer cone half-angle, degrees
    float constant = 0.2f;
    float linear = 0.00001f;
    float quadratic = 0.00001f;
    glm::vec3 ambient{0.0f};
    glm::vec3 diffuse;
    glm::vec3 specular{0.0f};
};

inline constexpr int spotLightCount = 4;

// The four spot lights, in index order: red, green, blue, cyan.
std::array<SpotLight, spotLightCount> makeSpotLights();

// The light's view: from `position` towards the arena's centre with the world
// up vector. Where the light stands straight above or below the centre that
// look-at is undefined; another up vector keeps the matrix valid there.
glm::mat4 sunView(const glm::vec3& position);

// The sun at song position `progress`: two full turns and 10 degrees about the
// x axis over the song, 500 units from the centre.
void animateSun(DirectionalLight& light, double progress);

// Whether the sun lights the air, so that its light shafts show: it is above
// the horizon, or less than 0.05 (the sine of its elevation) below it, where
// the shafts begin to fade in.
bool sunLightsTheAir(const DirectionalLight& sun);

// The beams sway sideways 50 times over the song; their downward component stays.
void animateSpotLight(SpotLight& light, double progress);

}  // namespace velmora
