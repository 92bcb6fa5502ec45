// Cube-map skies rendered from view directions. Each face's pixels are
// computed from the direction OpenGL samples there, so the six faces meet
// without seams and the sky can be turned any way at run time.
#pragma once

#include "common/Image.h"

#include <filesystem>
#include <functional>
#include <string>

#include <glm/vec3.hpp>

namespace velmora::assetgen {

using tools::Image;

// Face i is GL_TEXTURE_CUBE_MAP_POSITIVE_X + i: +X, -X, +Y, -Y, +Z, -Z.
constexpr int cubeFaces = 6;

// The (unnormalised) direction OpenGL samples at face coordinates s, t in
// [-1, 1], s growing left to right and t top to bottom of the stored image.
glm::vec3 cubeDirection(int face, float s, float t);

using SkyShader = std::function<glm::vec3(glm::vec3 direction)>;

// Renders one square RGB face; `shader` gets a unit direction per pixel centre.
Image renderFace(int face, int size, const SkyShader& shader, std::uint32_t ditherSeed);

// Writes FOLDER/PREFIX_right1.png ... PREFIX_back6.png.
void writeSky(const std::filesystem::path& folder, const std::string& prefix, int size, const SkyShader& shader,
              std::uint32_t ditherSeed);

}  // namespace velmora::assetgen
