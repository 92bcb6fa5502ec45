// A mesh's material colour. Four floats in a row so that the draw can upload
// them as one vec4 ("material.diffuseColor").
#pragma once

#include <glm/glm.hpp>

namespace velmora {

struct Material {
    glm::vec3 diffuseColor{0.0f};
    float opacity = 1.0f;
};

static_assert(sizeof(Material) == 4 * sizeof(float));

}  // namespace velmora
