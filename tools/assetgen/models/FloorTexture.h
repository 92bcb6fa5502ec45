// The arena floor's tiles: diffuse and specular maps covering the whole floor
// once (no reliance on texture wrapping), one tile per 5 x 5 brick cell.
#pragma once

#include "common/Image.h"

#include <glm/vec3.hpp>

namespace velmora::assetgen {

using tools::Image;

struct FloorTextures {
    Image diffuse;
    Image specular;
    glm::vec3 averageDiffuse;
};

FloorTextures paintFloorTextures(int size, int tilesAcross);

}  // namespace velmora::assetgen
