// The brick's diffuse and specular maps, painted over the cross layout of
// BrickLayout.h.
#pragma once

#include "meshgen/Image.h"

#include <glm/vec3.hpp>

namespace velmora::meshgen {

struct BrickTextures {
    Image diffuse;
    Image specular;
    glm::vec3 averageDiffuse;
};

BrickTextures paintBrickTextures(int size);

}  // namespace velmora::meshgen
