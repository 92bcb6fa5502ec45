// The ground; see Terrain.h.
#include "assetgen/models/Terrain.h"

#include "assetgen/models/MapLayout.h"
#include "common/Noise.h"
#include "common/Shaping.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace velmora::assetgen {

using namespace tools;

namespace {

using map::arenaHalf;
using map::cellSize;
using map::floorY;
using map::groundHalf;
using map::plazaWidth;

// Rounded hills standing on the rising outer ground.
struct Hill {
    glm::vec2 centre;
    float radius;
    float height;
};

constexpr Hill hills[] = {
    {{-95.0f, -60.0f}, 38.0f, 16.0f},  {{80.0f, -110.0f}, 45.0f, 22.0f},   {{140.0f, 30.0f}, 40.0f, 14.0f},
    {{-150.0f, 90.0f}, 50.0f, 20.0f},  {{40.0f, 130.0f}, 35.0f, 12.0f},    {{-60.0f, 150.0f}, 30.0f, 10.0f},
    {{170.0f, -160.0f}, 45.0f, 18.0f}, {{-170.0f, -150.0f}, 50.0f, 24.0f}, {{110.0f, 150.0f}, 40.0f, 16.0f},
    {{-130.0f, -10.0f}, 30.0f, 9.0f},  {{10.0f, -160.0f}, 38.0f, 14.0f},   {{175.0f, 110.0f}, 35.0f, 20.0f},
};

constexpr float valleyDepth = 1.4f;     // how far the ground sinks below the plaza
constexpr float rollAmplitude = 7.0f;   // peak to peak of the rolling noise
constexpr float outerRise = 30.0f;      // the ground's rise towards the edge
constexpr float jitterDistance = 1.6f;  // grid points wander this far off the grid
constexpr float valleyBlend = 6.0f;     // how far round the ground eases into a flight's valley

constexpr std::uint32_t rollSeed = 11u;
constexpr std::uint32_t jitterSeed = 12u;
constexpr std::uint32_t splitSeed = 13u;
constexpr std::uint32_t patchSeed = 14u;
constexpr std::uint32_t toneSeed = 15u;

float hillHeight(const Hill& hill, glm::vec2 p)
{
    const float r = glm::length(p - hill.centre) / hill.radius;
    if (r >= 1.0f)
        return 0.0f;
    // Cosine bell: flat at the foot, round on top.
    return hill.height * (0.5f + 0.5f * std::cos(glm::pi<float>() * r));
}

// The smaller of a and b, the corner between them rounded over width k; never
// above either.
float smoothMin(float a, float b, float k)
{
    const float h = std::max(k - std::abs(a - b), 0.0f) / k;
    return std::min(a, b) - 0.25f * k * h * h;
}

// Picks the ground's colour: a paved plaza round the arena, frosting on the hill tops, strawberry and lemon
// patches in the meadows, two mints mottled so the facets read.
std::string groundMaterial(glm::vec3 centroid, std::uint32_t facet)
{
    const glm::vec2 p(centroid.x, centroid.z);
    if (map::squareDistance(p) < plazaWidth) {
        // Paved in two creams, one slab per grid cell, in step with the floor.
        const int cell = static_cast<int>(std::floor(p.x / cellSize)) + static_cast<int>(std::floor(p.y / cellSize));
        return (cell & 1) != 0 ? "plaza_peach" : "plaza";
    }
    const float snowLine = 4.0f + 8.0f * (fbm(p / 40.0f, 2, patchSeed + 1u) - 0.5f);
    if (centroid.y > snowLine)
        return "ground_frosting";
    if (fbm(p / 60.0f, 3, patchSeed) > 0.66f)
        return "ground_strawberry";
    if (fbm(p / 85.0f + glm::vec2(31.0f), 3, patchSeed + 2u) > 0.65f)
        return "ground_lemon";
    const float tone = fbm(p / 28.0f, 2, toneSeed) + 0.3f * (hash01(static_cast<int>(facet), 0, toneSeed) - 0.5f);
    return tone > 0.52f ? "ground_mint_light" : "ground_mint";
}

glm::vec2 planarUv(glm::vec3 p)
{
    return {p.x / 20.0f, p.z / 20.0f};
}

}  // namespace

float Terrain::fieldHeight(glm::vec2 p)
{
    const float fromPlaza = map::squareDistance(p);
    const float far = map::roundDistance(p);
    float h = floorY - valleyDepth * smoothstep(plazaWidth, plazaWidth + 14.0f, fromPlaza);
    const float roll = fbm(p / 55.0f, 4, rollSeed) - 0.5f;
    h += smoothstep(16.0f, 60.0f, far) * roll * rollAmplitude;  // 16: clear of the plaza's corners (14.1)
    h += outerRise * std::pow(smoothstep(45.0f, 190.0f, far), 1.6f);
    for (const Hill& hill : hills)
        h += hillHeight(hill, p);
    return h;
}

Terrain::Terrain(const FlightClearance& clearance) : cells_(static_cast<int>(2.0f * groundHalf / cellSize))
{
    for (int j = 0; j <= cells_; ++j) {
        for (int i = 0; i <= cells_; ++i) {
            glm::vec2 p(-groundHalf + cellSize * static_cast<float>(i), -groundHalf + cellSize * static_cast<float>(j));
            // Wander off the grid for the hand-cut look, but not on the plaza
            // (it must stay square to the arena) nor off the ground's edge.
            const float amount =
                jitterDistance * smoothstep(plazaWidth + 1.0f, plazaWidth + 10.0f, map::squareDistance(p));
            glm::vec2 jitter(hash01(i, j, jitterSeed) - 0.5f, hash01(i, j, jitterSeed + 1u) - 0.5f);
            jitter *= 2.0f * amount;
            if (i == 0 || i == cells_)
                jitter.x = 0.0f;
            if (j == 0 || j == cells_)
                jitter.y = 0.0f;
            p += jitter;
            // Where the flight comes low the ground gives way under it, only
            // ever downwards, and not at all on the plaza (the camera passes
            // high over it; it stays exactly at floor level).
            float h = fieldHeight(p);
            const float give = smoothstep(plazaWidth, plazaWidth + cellSize, map::squareDistance(p));
            h -= give * (h - smoothMin(h, clearance.groundCeiling(p), valleyBlend));
            points_.emplace_back(p.x, h, p.y);
        }
    }
}

bool Terrain::isOpen(int i, int j) const
{
    const glm::vec2 centre(-groundHalf + cellSize * (static_cast<float>(i) + 0.5f),
                           -groundHalf + cellSize * (static_cast<float>(j) + 0.5f));
    return std::abs(centre.x) < arenaHalf && std::abs(centre.y) < arenaHalf;
}

void Terrain::cellTriangles(int i, int j, glm::vec3 (&out)[2][3]) const
{
    const glm::vec3 a = point(i, j);
    const glm::vec3 b = point(i + 1, j);
    const glm::vec3 c = point(i + 1, j + 1);
    const glm::vec3 d = point(i, j + 1);
    if (hash2(i, j, splitSeed) & 1u) {
        out[0][0] = a, out[0][1] = b, out[0][2] = c;
        out[1][0] = a, out[1][1] = c, out[1][2] = d;
    } else {
        out[0][0] = a, out[0][1] = b, out[0][2] = d;
        out[1][0] = b, out[1][1] = c, out[1][2] = d;
    }
}

float Terrain::surfaceHeight(glm::vec2 p) const
{
    const int ci = static_cast<int>(std::floor((p.x + groundHalf) / cellSize));
    const int cj = static_cast<int>(std::floor((p.y + groundHalf) / cellSize));
    // Jitter can move a point into a neighbouring cell's triangles.
    for (int j = cj - 1; j <= cj + 1; ++j) {
        for (int i = ci - 1; i <= ci + 1; ++i) {
            if (i < 0 || j < 0 || i >= cells_ || j >= cells_ || isOpen(i, j))
                continue;
            glm::vec3 triangles[2][3];
            cellTriangles(i, j, triangles);
            for (const auto& t : triangles) {
                const glm::vec2 a(t[0].x, t[0].z), b(t[1].x, t[1].z), c(t[2].x, t[2].z);
                const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
                const float wb = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / area;
                const float wc = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / area;
                const float wa = 1.0f - wb - wc;
                if (wa >= -1e-5f && wb >= -1e-5f && wc >= -1e-5f)
                    return wa * t[0].y + wb * t[1].y + wc * t[2].y;
            }
        }
    }
    return fieldHeight(p);
}

void Terrain::addTo(Mesh& mesh) const
{
    std::uint32_t facet = 0;
    for (int j = 0; j < cells_; ++j) {
        for (int i = 0; i < cells_; ++i) {
            if (isOpen(i, j))
                continue;
            glm::vec3 triangles[2][3];
            cellTriangles(i, j, triangles);
            for (const auto& t : triangles) {
                mesh.useMaterial(groundMaterial((t[0] + t[1] + t[2]) / 3.0f, facet++));
                mesh.addFlatTriangle({t[0], t[1], t[2]}, {planarUv(t[0]), planarUv(t[1]), planarUv(t[2])},
                                     {0.0f, 1.0f, 0.0f});
            }
        }
    }
}

}  // namespace velmora::assetgen
