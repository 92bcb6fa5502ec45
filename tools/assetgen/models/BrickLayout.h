// The brick's size and its texture layout, shared by the geometry and the
// texture painter so the two agree on where every face lands.
//
// The layout is the box unfolded as a cross, in brick units around the
// texture's centre: the top face (also reused by the bottom) in the middle
// square |U|, |V| <= 2.5, and each side face folded out from its top edge into
// an arm 2.5 deep, so U (or V) runs from 2.5 at the side's top edge to 5 at
// its bottom edge. The cross spans 10 x 10 units: one texel density on every
// face, and the chamfers land on the borders of their regions.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace velmora::assetgen::brick {

inline constexpr glm::vec3 halfExtents{2.5f, 1.25f, 2.5f};
inline constexpr float chamfer = 0.2f;
inline constexpr float layoutHalfSpan = halfExtents.x + 2.0f * halfExtents.y;  // 5: half the cross

// Which part of the cross a facet is unfolded into.
enum class Region { Top, Bottom, PosX, NegX, PosZ, NegZ };

// Brick-unit layout coordinate of a surface point unfolded into `region`.
inline glm::vec2 unfold(glm::vec3 p, Region region)
{
    const float down = halfExtents.x + (halfExtents.y - p.y);  // distance folded out from the top edge
    switch (region) {
    case Region::Top:
    case Region::Bottom: return {p.x, p.z};
    case Region::PosX: return {down, p.z};
    case Region::NegX: return {-down, p.z};
    case Region::PosZ: return {p.x, down};
    case Region::NegZ: return {p.x, -down};
    }
    return {p.x, p.z};
}

// Layout coordinate to OBJ texture coordinate.
inline glm::vec2 layoutToUv(glm::vec2 layout)
{
    return (layout + glm::vec2(layoutHalfSpan)) / (2.0f * layoutHalfSpan);
}

inline glm::vec2 uvToLayout(glm::vec2 uv)
{
    return uv * (2.0f * layoutHalfSpan) - glm::vec2(layoutHalfSpan);
}

}  // namespace velmora::assetgen::brick
