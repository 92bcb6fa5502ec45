// Low-poly surfaces of revolution for the landscape's candy: a profile of
// (radius, height) points from bottom to top swept round a vertical axis in a
// few flat facets. Gumdrops, cones, lollipops and candy pines are all one
// profile each.
#pragma once

#include "common/Mesh.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace velmora::assetgen {

using tools::Mesh;

struct ProfileRing {
    float radius;
    float height;
};

struct LatheShape {
    std::vector<ProfileRing> profile;    // bottom to top
    std::vector<std::string> materials;  // one per band between rings, or one for all
    int segments = 10;
    float phase = 0.0f;  // rotation about the axis, radians, so copies differ
};

// Adds `shape` standing at `base` with flat-shaded facets. Open where the
// profile does not reach the axis (a bottom sunk into the ground needs no cap).
void addLathe(Mesh& mesh, glm::vec3 base, const LatheShape& shape);

}  // namespace velmora::assetgen
