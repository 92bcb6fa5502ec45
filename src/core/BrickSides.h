// Which sides of the standing bricks can be seen.
//
// The bricks fill their cells exactly and are opaque, so where two bricks
// touch, the faces between them are inside the pair: never seen from
// anywhere, yet rasterised and shaded all the same if they are drawn. For
// each of the six sides this finds the bricks whose neighbouring cell on that
// side holds no brick; only those draw their face there.
#pragma once

#include <glm/vec3.hpp>

#include <array>
#include <vector>

namespace velmora {

// The six sides of a brick, as the directions from its centre: +x, -x, +y,
// -y, +z, -z.
inline constexpr std::array<glm::vec3, 6> brickSideDirections{{
    {1.0f, 0.0f, 0.0f},
    {-1.0f, 0.0f, 0.0f},
    {0.0f, 1.0f, 0.0f},
    {0.0f, -1.0f, 0.0f},
    {0.0f, 0.0f, 1.0f},
    {0.0f, 0.0f, -1.0f},
}};

// For each side, in brickSideDirections' order, the centres of the standing
// bricks whose side faces an empty cell (or the edge of the field), in the
// order they stand. A centre that is not a cell's centre has every side open.
std::array<std::vector<glm::vec3>, 6> bricksWithOpenSides(const std::vector<glm::vec3>& standing);

}  // namespace velmora
