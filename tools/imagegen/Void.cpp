// The void under the arena floor: a hemispherical bowl of radius 24 hanging
// from its rim at y = 0 down to y = -24, painted with a cosmic vortex that
// spirals down to its lowest point. It is seen from above through the floor's
// openings and from outside below, so every triangle is written twice, once
// per winding, in the same mesh.
#include "imagegen/Models.h"

#include "common/Parallel.h"
#include "imagegen/Image.h"
#include "imagegen/Noise.h"
#include "imagegen/ObjFile.h"
#include "imagegen/Stars.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace velmora::imagegen {

namespace {

constexpr float bowlRadius = 24.0f;
constexpr int rings = 24;     // pole to rim
constexpr int segments = 64;  // around
constexpr int textureWidth = 1024;
constexpr int textureHeight = 512;
constexpr float pi = std::numbers::pi_v<float>;

float smoothstep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

glm::vec3 mix(glm::vec3 a, glm::vec3 b, float t)
{
    return a + (b - a) * t;
}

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
    glm::vec3 colour = deep + mix(purple, blue, hue) * (envelope * strands * 0.9f);
    colour += mix(purple, blue, hue) * envelope * 0.08f;  // faint haze between the arms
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
    tools::forEachRow(textureHeight, [&](int y) {
        // Row 0 (the importer's v = 0) is the rim, the last row the centre.
        const float radius = 1.0f - (static_cast<float>(y) + 0.5f) / textureHeight;
        for (int x = 0; x < textureWidth; ++x) {
            const float around = 2.0f * pi * (static_cast<float>(x) + 0.5f) / textureWidth;
            image.setRgb(x, y, vortex(around, radius), 99u);
        }
    });
    return image;
}

ObjMesh bowl()
{
    ObjMesh mesh;
    // Positions: the lowest point, then ring by ring (seam shared: the
    // texture seam lives in the UVs only).
    mesh.positions.push_back(bowlRadius * bowlPoint(0.0f, 0.0f));
    auto polarOf = [](int ring) { return 0.5f * pi * static_cast<float>(ring) / rings; };
    auto aroundOf = [](int segment) { return 2.0f * pi * static_cast<float>(segment) / segments; };
    for (int ring = 1; ring <= rings; ++ring)
        for (int s = 0; s < segments; ++s)
            mesh.positions.push_back(bowlRadius * bowlPoint(polarOf(ring), aroundOf(s)));
    auto position = [](int ring, int segment) {
        return ring == 0 ? 0 : 1 + (ring - 1) * segments + segment % segments;
    };

    // UVs: u around, OBJ v from 0 at the centre to 1 at the rim. The centre
    // gets one UV per segment, halfway across it, so the fan does not twist.
    for (int ring = 0; ring <= rings; ++ring)
        for (int s = 0; s <= segments; ++s) {
            const float u = (static_cast<float>(s) + (ring == 0 ? 0.5f : 0.0f)) / segments;
            mesh.uvs.emplace_back(u, static_cast<float>(ring) / rings);
        }
    auto uv = [](int ring, int segment) { return ring * (segments + 1) + segment; };

    // Normals: outward ones for each position, then the inward ones.
    const int count = static_cast<int>(mesh.positions.size());
    for (const glm::vec3& p : mesh.positions)
        mesh.normals.push_back(glm::normalize(p));
    for (int i = 0; i < count; ++i)
        mesh.normals.push_back(-mesh.normals[static_cast<std::size_t>(i)]);

    auto outward = [&](int ring, int segment) {
        const int p = position(ring, segment);
        return ObjMesh::Corner{p, uv(ring, segment), p};
    };
    auto inward = [&](int ring, int segment) {
        const int p = position(ring, segment);
        return ObjMesh::Corner{p, uv(ring, segment), p + count};
    };

    // Walking up a meridian then along a parallel turns counter-clockwise
    // seen from outside, so (a, b, c) faces out and (a, c, b) faces in.
    for (int ring = 0; ring < rings; ++ring)
        for (int s = 0; s < segments; ++s) {
            if (ring == 0) {
                mesh.triangles.push_back({outward(0, s), outward(1, s), outward(1, s + 1)});
                mesh.triangles.push_back({inward(0, s), inward(1, s + 1), inward(1, s)});
                continue;
            }
            mesh.triangles.push_back({outward(ring, s), outward(ring + 1, s), outward(ring + 1, s + 1)});
            mesh.triangles.push_back({outward(ring, s), outward(ring + 1, s + 1), outward(ring, s + 1)});
            mesh.triangles.push_back({inward(ring, s), inward(ring + 1, s + 1), inward(ring + 1, s)});
            mesh.triangles.push_back({inward(ring, s), inward(ring, s + 1), inward(ring + 1, s + 1)});
        }
    return mesh;
}

}  // namespace

void writeVoid(const std::filesystem::path& assets)
{
    const std::filesystem::path folder = assets / "Void";
    writePng(vortexTexture(), folder / "void_diffuse.png");

    ObjMaterial material;
    material.name = "void";
    material.ambient = glm::vec3(1.0f);
    material.diffuse = glm::vec3(1.0f);
    material.specular = glm::vec3(0.0f);
    material.shininess = 1.0f;
    material.opacity = 1.0f;
    material.diffuseMap = "void_diffuse.png";
    writeObj(folder, "void", bowl(), material,
             "Velmora void: a double-sided hemispherical bowl, radius 24, rim at y = 0, lowest point at y = -24.\n"
             "Written by velmora-imagegen.");
}

}  // namespace velmora::imagegen
