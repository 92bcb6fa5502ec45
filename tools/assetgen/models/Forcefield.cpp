// One arena wall: a 50 x 50 square in the XY plane facing +Z, placed six
// times by the game. Its texture is a faint hexagonal energy grid on black
// that the wall shader adds on top of its own ripples; the grid repeats
// exactly across the texture's edges so it can tile.
#include "assetgen/models/Models.h"

#include "common/Image.h"
#include "common/Noise.h"
#include "common/Parallel.h"
#include "common/Shaping.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace velmora::assetgen {

using namespace tools;

namespace {

constexpr float half = 25.0f;
constexpr int quads = 16;
constexpr int gridSize = 512;
// Pointy-top hexagons one unit across the flats repeat every (1, sqrt 3);
// 12 x 7 such repeats make the square texture tile with under 1% stretch.
constexpr int repeatsX = 12;
constexpr int repeatsY = 7;
constexpr float sqrt3 = 1.7320508f;

glm::vec2 wrap(glm::vec2 p, glm::vec2 period)
{
    return p - period * glm::floor(p / period);
}

// Brightness of the grid at p (in hexagon units), before tinting.
float hexGrid(glm::vec2 p, float shimmer)
{
    const glm::vec2 period(1.0f, sqrt3);
    const glm::vec2 a = wrap(p, period) - period * 0.5f;
    const glm::vec2 b = wrap(p - period * 0.5f, period) - period * 0.5f;
    const glm::vec2 local = glm::dot(a, a) < glm::dot(b, b) ? a : b;
    const glm::vec2 centre = p - local;

    // Distance to the hexagon's edge: 0 on the edge, 0.5 at the centre.
    const glm::vec2 folded = glm::abs(local);
    const float edge = 0.5f - std::max(glm::dot(folded, glm::vec2(0.5f, sqrt3 * 0.5f)), folded.x);

    // Corners, where three cells meet, glow a little brighter.
    static const std::array<glm::vec2, 6> corners = {glm::vec2(0.0f, 1.0f / sqrt3),   glm::vec2(0.5f, 0.5f / sqrt3),
                                                     glm::vec2(0.5f, -0.5f / sqrt3),  glm::vec2(0.0f, -1.0f / sqrt3),
                                                     glm::vec2(-0.5f, -0.5f / sqrt3), glm::vec2(-0.5f, 0.5f / sqrt3)};
    float corner = 1e9f;
    for (const glm::vec2& c : corners)
        corner = std::min(corner, glm::length(local - c));

    // Each cell gets its own faint fill; a few are "charged". Cell ids wrap
    // with the texture so the pattern stays continuous across its edges.
    const int ix = static_cast<int>(std::lround(centre.x * 2.0f)) % (2 * repeatsX);
    const int iy = static_cast<int>(std::lround(centre.y / (sqrt3 * 0.5f))) % (2 * repeatsY);
    const float level =
        unitHash(hash3((ix + 2 * repeatsX) % (2 * repeatsX), (iy + 2 * repeatsY) % (2 * repeatsY), 0, 4242u));
    const float fill = level > 0.9f ? 0.10f : 0.012f + 0.03f * level;

    const float line = 1.0f - smoothstep(0.0f, 0.026f, edge);
    const float rim = std::exp(-edge / 0.05f);
    const float node = std::exp(-(corner / 0.045f) * (corner / 0.045f));
    const float inner = fill * (0.35f + 0.65f * (1.0f - edge * 2.0f) * (1.0f - edge * 2.0f));
    return shimmer * (0.50f * line + 0.16f * rim + 0.35f * node) + inner;
}

Image gridTexture()
{
    Image image(gridSize, gridSize, 3);
    const glm::vec3 tint(0.55f, 0.90f, 1.0f);
    forEachRow(gridSize, [&](int y) {
        for (int x = 0; x < gridSize; ++x) {
            // 3 x 3 samples per pixel for clean thin lines.
            float sum = 0.0f;
            for (int sy = 0; sy < 3; ++sy)
                for (int sx = 0; sx < 3; ++sx) {
                    const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 3.0f) / gridSize;
                    const float v = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 3.0f) / gridSize;
                    // A slow swell in line strength; whole periods across the
                    // texture keep it tileable.
                    const float swell = (0.5f + 0.5f * std::sin(2.0f * pi * (u + 2.0f * v) + 1.3f)) *
                                        (0.5f + 0.5f * std::sin(2.0f * pi * (2.0f * u - v) + 0.4f));
                    sum += hexGrid(glm::vec2(u * repeatsX, v * repeatsY * sqrt3), 0.75f + 0.4f * swell);
                }
            const float value = sum / 9.0f;
            // Bright lines burn towards white; the rest keeps the cyan tint.
            const glm::vec3 colour = tint * value + glm::vec3(0.25f) * std::max(value - 0.45f, 0.0f);
            image.setDithered(x, y, colour, 77u);
        }
    });
    return image;
}

Mesh wall()
{
    Mesh mesh;
    mesh.useMaterial("forcefield");
    constexpr int n = quads + 1;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float x = -half + 2.0f * half * static_cast<float>(i) / quads;
            const float y = -half + 2.0f * half * static_cast<float>(j) / quads;
            // With the importer's v flip this becomes ((x+25)/50, (25-y)/50).
            mesh.addVertex({glm::vec3(x, y, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f),
                            glm::vec2((x + half) / (2.0f * half), (y + half) / (2.0f * half))});
        }
    auto corner = [](int i, int j) { return static_cast<std::uint32_t>(j * n + i); };
    for (int j = 0; j < quads; ++j)
        for (int i = 0; i < quads; ++i) {
            // Counter-clockwise seen from +Z.
            mesh.addTriangle(corner(i, j), corner(i + 1, j), corner(i + 1, j + 1));
            mesh.addTriangle(corner(i, j), corner(i + 1, j + 1), corner(i, j + 1));
        }
    return mesh;
}

}  // namespace

Model makeForcefield()
{
    Model model;
    model.folder = "Forcefield";
    model.baseName = "forcefield";
    model.mesh = wall();

    Material material;
    material.name = "forcefield";
    material.diffuse = glm::vec3(0.35f, 0.75f, 1.0f);
    material.specular = glm::vec3(0.6f, 0.85f, 1.0f);
    material.shininess = 64.0f;
    material.opacity = 0.25f;
    material.diffuseMap = "forcefield_grid.png";
    model.materials.push_back(material);
    model.textures.push_back({material.diffuseMap, gridTexture()});
    return model;
}

}  // namespace velmora::assetgen
