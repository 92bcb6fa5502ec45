// The paddle's top texture, projected straight down over the slab.
#pragma once

#include "common/Image.h"

#include <glm/vec3.hpp>

namespace velmora::assetgen {

using tools::Image;

struct PadTexture {
    Image diffuse;
    glm::vec3 averageDiffuse;
};

// halfWidth: the slab's half size, which the texture spans edge to edge.
PadTexture paintPadTexture(int size, float halfWidth);

}  // namespace velmora::assetgen
