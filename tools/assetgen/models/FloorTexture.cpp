// Glazed plum-and-lilac tiles for the arena floor: dark enough that the ball,
// the paddle and the bricks' shadows read clearly from above, in a checker
// with deep grout, a bevel lit from one side, a faint inset frame and a small
// sugar-flower in each tile. Every tile differs a little in tone, and the
// glaze is mottled; the specular map keeps the grout matte.
#include "assetgen/models/FloorTexture.h"

#include "common/Noise.h"
#include "common/Shaping.h"

#include <cmath>

namespace velmora::assetgen {

using namespace tools;

namespace {

const glm::vec3 plum = rgb(104, 82, 138);
const glm::vec3 lilac = rgb(134, 110, 170);
const glm::vec3 groutBase = rgb(58, 44, 76);
const glm::vec3 sugar = rgb(236, 214, 240);

constexpr float groutHalf = 0.028f;  // in tile units (a tile is 1 x 1)
constexpr float bevel = 0.07f;

struct Shade {
    glm::vec3 colour;
    float gloss;
};

// Four round petals and a heart, drawn as a distance to the nearest shape.
float flower(glm::vec2 p, float soft)
{
    float coverage = band(glm::length(p), 0.035f, soft);
    for (const glm::vec2 petal :
         {glm::vec2(0.07f, 0.0f), glm::vec2(-0.07f, 0.0f), glm::vec2(0.0f, 0.07f), glm::vec2(0.0f, -0.07f)})
        coverage = std::max(coverage, 0.55f * band(glm::length(p - petal), 0.042f, soft));
    return coverage;
}

Shade shadeTile(glm::vec2 tiles, float soft)
{
    const glm::vec2 cell = glm::floor(tiles);
    const glm::vec2 local = tiles - cell - glm::vec2(0.5f);  // -0.5 .. 0.5 within the tile
    const int ci = static_cast<int>(cell.x);
    const int cj = static_cast<int>(cell.y);

    const bool light = (ci + cj) % 2 != 0;
    glm::vec3 colour = light ? lilac : plum;
    colour *= 0.96f + 0.08f * hash01(ci, cj, 21u);

    // Bevel: the rim brightens towards the upper left, darkens lower right.
    const float toEdge = 0.5f - std::max(std::abs(local.x), std::abs(local.y));
    const float rim = 1.0f - smoothstep(groutHalf, groutHalf + bevel, toEdge);
    const float facing = glm::dot(glm::normalize(local + glm::vec2(1e-4f)), glm::vec2(-0.7071f, 0.7071f));
    colour *= 1.0f + rim * 0.22f * facing;

    // Inset frame and the centre flower, both as pale sugar inlay.
    const float frame = band(roundedBox(local, glm::vec2(0.36f), 0.08f), 0.008f, soft);
    colour = blend(colour, sugar, 0.22f * frame);
    colour = blend(colour, sugar, 0.5f * flower(local, soft));

    // Glaze: slow mottling across the floor, fine grain within a tile.
    colour *= 1.0f + 0.09f * (fbm(tiles * 0.9f, 4, 22u) - 0.5f) + 0.04f * (fbm(tiles * 24.0f, 2, 23u) - 0.5f);

    const float grout = 1.0f - smoothstep(groutHalf - soft, groutHalf + soft, toEdge);
    const glm::vec3 groutColour = groutBase * (0.9f + 0.2f * fbm(tiles * 12.0f, 2, 24u));
    const float gloss = (0.5f + 0.15f * rim) * (1.0f - grout) + 0.05f * grout;
    return {blend(colour, groutColour, grout), gloss};
}

}  // namespace

FloorTextures paintFloorTextures(int size, int tilesAcross)
{
    Image diffuse(size, size);
    Image specular(size, size);
    glm::vec3 sum(0.0f);
    const float soft = static_cast<float>(tilesAcross) / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Shade shade = shadeTile(diffuse.uvAt(x, y) * static_cast<float>(tilesAcross), soft);
            const glm::vec3 colour = glm::clamp(shade.colour, 0.0f, 1.0f);
            diffuse.set(x, y, colour);
            specular.set(x, y, glm::vec3(shade.gloss));
            sum += colour;
        }
    }
    return {std::move(diffuse), std::move(specular), sum / static_cast<float>(size * size)};
}

}  // namespace velmora::assetgen
