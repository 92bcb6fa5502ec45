// Small shaping functions and constants shared by the painters: smooth steps,
// blends and signed distances, all in plain float/glm so a painter reads like
// the picture it draws.
#pragma once

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora::tools {

inline constexpr float pi = std::numbers::pi_v<float>;

// GLSL's smoothstep: 0 below edge0, 1 above edge1, a cubic in between.
inline float smoothstep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// a at t = 0, b at t = 1 (written a + (b - a) t, not glm::mix's form, whose
// rounding differs).
inline glm::vec3 blend(glm::vec3 a, glm::vec3 b, float t)
{
    return a + (b - a) * t;
}

// 1 inside a band |distance| < halfWidth, softened over `soft` either side.
inline float band(float distance, float halfWidth, float soft)
{
    return 1.0f - smoothstep(halfWidth - soft, halfWidth + soft, std::abs(distance));
}

// Signed distance to an axis-aligned rectangle centred on the origin with
// rounded corners: negative inside.
inline float roundedBox(glm::vec2 p, glm::vec2 halfSize, float radius)
{
    const glm::vec2 q = glm::abs(p) - halfSize + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Triangle wave in [0, 1]: 0 on the integers, 1 halfway between.
inline float tri(float x)
{
    return 2.0f * std::abs(x - std::floor(x + 0.5f));
}

inline glm::vec3 rgb(int r, int g, int b)
{
    return glm::vec3(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)) / 255.0f;
}

}  // namespace velmora::tools
