// The void under the arena floor: a hemispherical bowl of radius 24 hanging
// from its rim at y = 0 down to y = -24, painted with a cosmic vortex that
// spirals down to its lowest point. It is seen from above through the floor's
// openings and from outside below, so every triangle is written twice, once
// per winding, in the same mesh.
#include "assetgen/models/Models.h"

#include "assetgen/images/Stars.h"
#include "common/Image.h"
#include "common/Noise.h"
#include "common/Parallel.h"
#include "common/Shaping.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace velmora::assetgen {

using namespace tools;

namespace {

constexpr float bowlRadius = 24.0f;
constexpr int rings = 24;     // pole to rim
constexpr int segments = 64;  // around
constexpr int textureWidth = 1024;
constexpr int textureHeight = 512;

// A point of the bowl: `polar` from the lowest point (0) to the rim (pi/2).
glm::vec3 bowlPoint(float polar, float around)
{
    return {std::sin(polar) * std::cos(around), -std::cos(polar), std::sin(polar) * std::sin(around)};
}

const StarField& specks()
{
    static const StarField field = [] {
        StarField f;
        f.grid = 34.0f;
        f.chance = 0.35f;
        f.pixelAngle = 0.5f * pi / textureHeight * 1.3f;
        f.seed = 3131u;
        return f;
    }();
    return field;
}

// The vortex at texture coordinates: `around` in [0, 2 pi) across the image,
// `radius` from the bowl's centre (0) to its rim (1). Everything is a function
// of the position on the bowl, so the left and right edges meet seamlessly.
glm::vec3 vortex(float around, float radius)
{
    // Logarithmic-spiral swirl: the angle winds faster towards the centre.
    const float swirl = around - 2.4f * std::log(radius + 0.04f);
    const glm::vec3 disc(radius * std::cos(swirl), radius * std::sin(swirl), 0.0f);

    const glm::vec3 warp(fbm(disc * 2.0f + glm::vec3(3.0f, 1.0f, 0.5f), 4, 801u),
                         fbm(disc * 2.0f + glm::vec3(7.0f, 4.0f, 1.5f), 4, 802u), 0.0f);
    const float wisps = 0.5f + 0.5f * fbm(disc * 4.5f + warp * 0.8f, 6, 803u);
    const float arms = std::pow(0.5f + 0.5f * std::cos(3.0f * swirl + 2.5f * warp.x), 2.0f);
    const float hue = 0.5f + 0.5f * fbm(disc * 1.6f + glm::vec3(11.0f), 3, 804u);

    const glm::vec3 deep(0.012f, 0.006f, 0.030f);
    const glm::vec3 purple(0.40f, 0.12f, 0.64f);
    const glm::vec3 blue(0.10f, 0.22f, 0.72f);
    const glm::vec3 ringGlow(0.80f, 0.62f, 1.00f);

    // Brightest in a ring around the dark eye, dimming towards the rim where
    // the bowl meets the floor.
    const float envelope = smoothstep(0.03f, 0.16f, radius) * (1.0f - 0.85f * smoothstep(0.35f, 1.0f, radius));
    const float filaments = std::pow(ridgedFbm(disc * 7.0f + warp * 1.5f, 4, 805u), 4.0f);
    const float strands = arms * (0.30f + 0.9f * wisps * wisps + 0.5f * filaments);
    glm::vec3 colour = deep + blend(purple, blue, hue) * (envelope * strands * 0.9f);
    colour += blend(purple, blue, hue) * envelope * 0.08f;  // faint haze between the arms
    const float ring = std::exp(-std::pow((radius - 0.14f) / 0.06f, 2.0f));
    colour += ringGlow * ring * (0.25f + 0.45f * wisps) * (0.6f + 0.4f * arms);
    // The eye itself fades to black.
    colour *= smoothstep(0.02f, 0.10f, radius) * 0.9f + 0.1f;

    // Specks of light drawn along with the swirl.
    const glm::vec3 onBowl = bowlPoint(radius * 0.5f * pi, swirl);
    colour += starLight(onBowl, specks()) * (0.5f + 0.8f * envelope);
    return colour;
}

Image vortexTexture()
{
    Image image(textureWidth, textureHeight, 3);
    forEachRow(textureHeight, [&](int y) {
        // Row 0 (the importer's v = 0) is the rim, the last row the centre.
        const float radius = 1.0f - (static_cast<float>(y) + 0.5f) / textureHeight;
        for (int x = 0; x < textureWidth; ++x) {
            const float around = 2.0f * pi * (static_cast<float>(x) + 0.5f) / textureWidth;
            image.setDithered(x, y, vortex(around, radius), 99u);
        }
    });
    return image;
}

Mesh bowl()
{
    Mesh mesh;
    mesh.useMaterial("void");
    auto polarOf = [](int ring) { return 0.5f * pi * static_cast<float>(ring) / rings; };
    auto aroundOf = [](int segment) { return 2.0f * pi * static_cast<float>(segment) / segments; };
    // One corner of the bowl, facing out of it or into it. The texture seam
    // lives in the UVs only: u runs around, OBJ v from 0 at the centre to 1
    // at the rim. The centre gets one UV per segment, halfway across it, so
    // the fan does not twist.
    auto corner = [&](int ring, int segment, bool inward) {
        const glm::vec3 position =
            bowlRadius * bowlPoint(polarOf(ring), ring == 0 ? 0.0f : aroundOf(segment % segments));
        const glm::vec3 normal = glm::normalize(position);
        const float u = (static_cast<float>(segment) + (ring == 0 ? 0.5f : 0.0f)) / segments;
        return mesh.addVertex({position, inward ? -normal : normal, glm::vec2(u, static_cast<float>(ring) / rings)});
    };
    auto outward = [&](int ring, int segment) { return corner(ring, segment, false); };
    auto inward = [&](int ring, int segment) { return corner(ring, segment, true); };
    auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) { mesh.addTriangle(a, b, c); };

    // Walking up a meridian then along a parallel turns counter-clockwise
    // seen from outside, so (a, b, c) faces out and (a, c, b) faces in.
    for (int ring = 0; ring < rings; ++ring)
        for (int s = 0; s < segments; ++s) {
            if (ring == 0) {
                triangle(outward(0, s), outward(1, s), outward(1, s + 1));
                triangle(inward(0, s), inward(1, s + 1), inward(1, s));
                continue;
            }
            triangle(outward(ring, s), outward(ring + 1, s), outward(ring + 1, s + 1));
            triangle(outward(ring, s), outward(ring + 1, s + 1), outward(ring, s + 1));
            triangle(inward(ring, s), inward(ring + 1, s + 1), inward(ring + 1, s));
            triangle(inward(ring, s), inward(ring, s + 1), inward(ring + 1, s + 1));
        }
    return mesh;
}

}  // namespace

Model makeVoid()
{
    Model model;
    model.folder = "Void";
    model.baseName = "void";
    model.mesh = bowl();

    Material material;
    material.name = "void";
    material.ambient = glm::vec3(1.0f);
    material.diffuse = glm::vec3(1.0f);
    material.specular = glm::vec3(0.0f);
    material.shininess = 1.0f;
    material.diffuseMap = "void_diffuse.png";
    model.materials.push_back(material);
    model.textures.push_back({material.diffuseMap, vortexTexture()});
    return model;
}

}  // namespace velmora::assetgen
