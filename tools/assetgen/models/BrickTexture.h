// The brick's diffuse and specular maps, painted over the cross layout of
// BrickLayout.h.
#pragma once

#include "common/Image.h"

#include <glm/vec3.hpp>

namespace velmora::assetgen {

using tools::Image;

struct BrickTextures {
    Image diffuse;
    Image specular;
    glm::vec3 averageDiffuse;
};

BrickTextures paintBrickTextures(int size);

}  // namespace velmora::assetgen
