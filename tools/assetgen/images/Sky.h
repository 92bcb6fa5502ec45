// The two skies as functions of a unit view direction (y up). Both are
// rotated about the x axis during the song, so every direction of the sphere
// is painted, not just the upper half.
#pragma once

#include <glm/vec3.hpp>

namespace velmora::assetgen {

// Daytime: deep blue zenith over a pale haze, fluffy clouds, a warm sun glow,
// and a pastel mist below the horizon.
glm::vec3 blueSky(glm::vec3 direction);

// Deep space: blue-black with magenta, violet and teal nebula wisps, dust
// lanes, and a few thousand stars.
glm::vec3 nebulaSky(glm::vec3 direction);

}  // namespace velmora::assetgen
