// The landscape model: the arena floor (tiled, its top exactly at y = -25), a
// low frosting curb just outside it, the ground with its plaza, and the
// candy standing on it. Nothing of it enters the arena above the floor, and
// nothing comes near the camera's flight.
#include "assetgen/models/FlightClearance.h"
#include "assetgen/models/FloorTexture.h"
#include "assetgen/models/Landmarks.h"
#include "assetgen/models/MapLayout.h"
#include "assetgen/models/Models.h"
#include "assetgen/models/Terrain.h"
#include "common/Shaping.h"

#include <array>

namespace velmora::assetgen {

using namespace tools;

namespace {

using map::arenaHalf;
using map::floorY;

constexpr int floorTiles = 10;                  // one 5 x 5 tile per brick cell
constexpr float curbInner = arenaHalf + 0.15f;  // off the arena walls' plane
constexpr float curbOuter = arenaHalf + 1.35f;
constexpr float curbHeight = 0.35f;

// The floor as a grid of tiles' quads, textured once across.
void addFloor(Mesh& mesh)
{
    mesh.useMaterial("arena_floor");
    const float tile = 2.0f * arenaHalf / floorTiles;
    const auto uv = [](glm::vec3 p) { return glm::vec2(p.x + arenaHalf, p.z + arenaHalf) / (2.0f * arenaHalf); };
    for (int j = 0; j < floorTiles; ++j) {
        for (int i = 0; i < floorTiles; ++i) {
            const float x0 = -arenaHalf + tile * static_cast<float>(i);
            const float z0 = -arenaHalf + tile * static_cast<float>(j);
            const glm::vec3 a(x0, floorY, z0), b(x0 + tile, floorY, z0), c(x0 + tile, floorY, z0 + tile),
                d(x0, floorY, z0 + tile);
            mesh.addFlatTriangle({a, b, c}, {uv(a), uv(b), uv(c)}, {0.0f, 1.0f, 0.0f});
            mesh.addFlatTriangle({a, c, d}, {uv(a), uv(c), uv(d)}, {0.0f, 1.0f, 0.0f});
        }
    }
}

// A flat quad facing `outward`.
void addQuad(Mesh& mesh, const std::array<glm::vec3, 4>& q, glm::vec3 outward)
{
    const auto uv = [](glm::vec3 p) { return glm::vec2(p.x, p.z) / 20.0f; };
    mesh.addFlatTriangle({q[0], q[1], q[2]}, {uv(q[0]), uv(q[1]), uv(q[2])}, outward);
    mesh.addFlatTriangle({q[0], q[2], q[3]}, {uv(q[0]), uv(q[2]), uv(q[3])}, outward);
}

// A low square ring of frosting framing the floor: inner wall, top, outer
// wall on each side, mitred at the corners.
void addCurb(Mesh& mesh)
{
    mesh.useMaterial("arena_curb");
    const float top = floorY + curbHeight;
    const glm::vec2 corners[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int side = 0; side < 4; ++side) {
        const glm::vec2 s0 = corners[side];
        const glm::vec2 s1 = corners[(side + 1) % 4];
        const glm::vec2 mid = 0.5f * (s0 + s1);
        const glm::vec3 out(mid.x, 0.0f, mid.y);
        const auto at = [](glm::vec2 s, float reach, float y) { return glm::vec3(s.x * reach, y, s.y * reach); };
        addQuad(mesh,
                {at(s0, curbInner, floorY), at(s1, curbInner, floorY), at(s1, curbInner, top), at(s0, curbInner, top)},
                -out);
        addQuad(mesh, {at(s0, curbInner, top), at(s1, curbInner, top), at(s1, curbOuter, top), at(s0, curbOuter, top)},
                {0.0f, 1.0f, 0.0f});
        addQuad(mesh,
                {at(s0, curbOuter, top), at(s1, curbOuter, top), at(s1, curbOuter, floorY), at(s0, curbOuter, floorY)},
                out);
    }
}

struct Swatch {
    const char* name;
    glm::vec3 colour;
    bool glossy;
};

// Pastel candy colours: matte for the ground, glazed for the candy.
const Swatch swatches[] = {
    {"arena_curb", rgb(255, 206, 224), true},         {"plaza", rgb(250, 232, 210), false},
    {"plaza_peach", rgb(246, 214, 196), false},       {"ground_mint", rgb(138, 214, 176), false},
    {"ground_mint_light", rgb(166, 230, 196), false}, {"ground_strawberry", rgb(248, 172, 196), false},
    {"ground_lemon", rgb(248, 232, 160), false},      {"ground_frosting", rgb(252, 242, 248), false},
    {"candy_pink", rgb(255, 140, 182), true},         {"candy_mint", rgb(112, 220, 178), true},
    {"candy_lemon", rgb(255, 224, 104), true},        {"candy_lilac", rgb(190, 158, 242), true},
    {"candy_peach", rgb(255, 178, 128), true},        {"candy_sky", rgb(140, 198, 255), true},
    {"candy_cream", rgb(255, 247, 234), true},        {"candy_cocoa", rgb(134, 88, 72), true},
};

Material swatchMaterial(const Swatch& swatch)
{
    Material material;
    material.name = swatch.name;
    material.diffuse = swatch.colour;
    material.specular = glm::vec3(swatch.glossy ? 0.35f : 0.04f);
    material.shininess = swatch.glossy ? 48.0f : 6.0f;
    return material;
}

}  // namespace

Model makeMap()
{
    Model model;
    model.folder = "Map";
    model.baseName = "simple_gumdrop_lowpoly";
    addFloor(model.mesh);
    addCurb(model.mesh);
    const FlightClearance clearance;
    const Terrain terrain(clearance);
    terrain.addTo(model.mesh);
    addLandmarks(model.mesh, terrain, clearance);

    FloorTextures floor = paintFloorTextures(1024, floorTiles);
    Material floorMaterial;
    floorMaterial.name = "arena_floor";
    floorMaterial.diffuse = floor.averageDiffuse;
    floorMaterial.specular = glm::vec3(0.5f);
    floorMaterial.shininess = 64.0f;
    floorMaterial.diffuseMap = "floor_diffuse.png";
    floorMaterial.specularMap = "floor_specular.png";
    model.materials.push_back(floorMaterial);
    for (const Swatch& swatch : swatches)
        model.materials.push_back(swatchMaterial(swatch));
    model.textures.push_back({floorMaterial.diffuseMap, std::move(floor.diffuse)});
    model.textures.push_back({floorMaterial.specularMap, std::move(floor.specular)});
    return model;
}

}  // namespace velmora::assetgen
