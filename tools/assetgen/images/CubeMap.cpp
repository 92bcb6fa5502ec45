// Face orientation as in OpenGL's cube-map face selection table (major
// axis, sc, tc): inverting that table gives each face's direction below.
#include "assetgen/images/CubeMap.h"

#include "common/Parallel.h"

#include <array>
#include <cstdint>

#include <glm/geometric.hpp>

namespace velmora::assetgen {

using namespace tools;

// Turns a sky shader into six PNG faces. writeSky calls renderFace for each face index, and
// renderFace passes the normalised cubeDirection of every pixel centre to the shader and stores
// the dithered result.
glm::vec3 cubeDirection(int face, float s, float t)
{
    switch (face) {
    case 0: return {1.0f, -t, -s};
    case 1: return {-1.0f, -t, s};
    case 2: return {s, 1.0f, t};
    case 3: return {s, -1.0f, -t};
    case 4: return {s, -t, 1.0f};
    // Face 5, -Z; any index outside 0 to 4 lands here too.
    default: return {-s, -t, -1.0f};
    }
}

Image renderFace(int face, int size, const SkyShader& shader, std::uint32_t ditherSeed)
{
    Image image(size, size, 3);
    // Gives each face its own dither seed: 11 becomes 11 for face 0 and 666 for face 5.
    const std::uint32_t seed = ditherSeed + static_cast<std::uint32_t>(face) * 131u;
    forEachRow(size, [&](int y) {
        // The half pixel samples centres, so t stays inside the edges: with size 512, row 0 gives
        // about -0.998 and row 511 about 0.998.
        const float t = (2.0f * (static_cast<float>(y) + 0.5f)) / static_cast<float>(size) - 1.0f;
        for (int x = 0; x < size; ++x) {
            const float s = (2.0f * (static_cast<float>(x) + 0.5f)) / static_cast<float>(size) - 1.0f;
            image.setDithered(x, y, shader(glm::normalize(cubeDirection(face, s, t))), seed);
        }
    });
    return image;
}

void writeSky(const std::filesystem::path& folder, const std::string& prefix, int size, const SkyShader& shader,
              std::uint32_t ditherSeed)
{
    // Indexed by face, so the order must match the cases in cubeDirection; the digit is the index
    // plus one.
    static const std::array<const char*, cubeFaces> names = {"right1", "left2", "top3", "bottom4", "front5", "back6"};
    for (int face = 0; face < cubeFaces; ++face)
        writePng(renderFace(face, size, shader, ditherSeed),
                 folder / (prefix + "_" + names[static_cast<std::size_t>(face)] + ".png"));
}

}  // namespace velmora::assetgen
