// Point lights scattered over the unit sphere (stars in the night sky, specks
// in the void). Each cell of a 3D grid may hold one point near the sphere of
// the grid's radius; a direction only looks at the 27 cells around it, so the
// field is seamless wherever it is sampled from and cheap to evaluate.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace velmora::assetgen {

struct StarField {
    float grid = 40.0f;       // sphere radius in cells: more cells, more and closer points
    float chance = 0.25f;     // chance that a cell near the sphere holds a point
    float bandChance = 0.0f;  // extra chance along the great circle around bandPole
    glm::vec3 bandPole{0.0f, 1.0f, 0.0f};
    float bandWidth = 0.12f;           // squared-latitude width of that band
    float pixelAngle = 1.0f / 256.0f;  // the output's pixel size in radians, sets the point size
    std::uint32_t seed = 1;
};

// Weight in [0, 1] of a direction's closeness to the band's great circle.
float bandWeight(glm::vec3 direction, glm::vec3 pole, float width);

// Light arriving from `direction` (unit length).
glm::vec3 starLight(glm::vec3 direction, const StarField& field);

}  // namespace velmora::assetgen
