// The paddle: a rounded slab 8 x 0.8 x 8 whose origin is the middle of its
// bottom face, so it rests on the floor wherever it is placed. Its outline is
// a square with round corners; that outline is swept with a rounded edge
// profile (a small roll at the bottom, a fuller one at the top) and closed by
// flat caps, all with smooth normals. The top texture is projected straight
// down, which also dresses the rounded rim with the texture's border.
#include "assetgen/models/Models.h"
#include "assetgen/models/PadTexture.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>
#include <vector>

namespace velmora::assetgen {

using namespace tools;

namespace {

constexpr float padHalfWidth = 4.0f;
constexpr float padHeight = 0.8f;
constexpr float cornerRadius = 1.5f;
constexpr int cornerSteps = 8;
constexpr float topRoll = 0.3f;
constexpr int topSteps = 6;
constexpr float bottomRoll = 0.12f;
constexpr int bottomSteps = 3;

// A point of the outline in the ground plane with its outward direction.
struct OutlinePoint {
    glm::vec2 position;
    glm::vec2 outward;
};

// A point of the edge profile: how far it stands out from the outline
// (negative: inside), its height and its normal in (outward, up).
struct ProfilePoint {
    float out;
    float height;
    glm::vec2 normal;
};

std::vector<OutlinePoint> roundedSquare()
{
    const float inner = padHalfWidth - cornerRadius;
    const glm::vec2 centres[4] = {{inner, inner}, {-inner, inner}, {-inner, -inner}, {inner, -inner}};
    std::vector<OutlinePoint> outline;
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= cornerSteps; ++step) {
            const float angle =
                glm::half_pi<float>() * (static_cast<float>(corner) + static_cast<float>(step) / cornerSteps);
            const glm::vec2 outward(std::cos(angle), std::sin(angle));
            outline.push_back({centres[corner] + outward * cornerRadius, outward});
        }
    }
    return outline;
}

void appendRoll(std::vector<ProfilePoint>& profile, float radius, float centreHeight, float fromAngle, int steps)
{
    for (int step = 0; step <= steps; ++step) {
        const float angle = fromAngle + glm::half_pi<float>() * static_cast<float>(step) / static_cast<float>(steps);
        const glm::vec2 normal(std::cos(angle), std::sin(angle));
        profile.push_back({-radius + radius * normal.x, centreHeight + radius * normal.y, normal});
    }
}

// Bottom to top: the bottom roll from facing down to facing out, then the top
// roll from facing out to facing up; the straight wall lies between them.
std::vector<ProfilePoint> edgeProfile()
{
    std::vector<ProfilePoint> profile;
    appendRoll(profile, bottomRoll, bottomRoll, -glm::half_pi<float>(), bottomSteps);
    appendRoll(profile, topRoll, padHeight - topRoll, 0.0f, topSteps);
    return profile;
}

glm::vec2 projectedUv(glm::vec3 p)
{
    return {(p.x + padHalfWidth) / (2.0f * padHalfWidth), (padHalfWidth - p.z) / (2.0f * padHalfWidth)};
}

Vertex rimVertex(const OutlinePoint& o, const ProfilePoint& p)
{
    const glm::vec2 ground = o.position + o.outward * p.out;
    const glm::vec3 position(ground.x, p.height, ground.y);
    const glm::vec3 normal(o.outward.x * p.normal.x, p.normal.y, o.outward.y * p.normal.x);
    return {position, glm::normalize(normal), projectedUv(position)};
}

void addRim(Mesh& mesh, const std::vector<OutlinePoint>& outline, const std::vector<ProfilePoint>& profile)
{
    const std::size_t rows = profile.size();
    std::vector<std::uint32_t> index;
    for (const OutlinePoint& o : outline)
        for (const ProfilePoint& p : profile)
            index.push_back(mesh.addVertex(rimVertex(o, p)));
    const auto at = [&](std::size_t column, std::size_t row) { return index[(column % outline.size()) * rows + row]; };
    for (std::size_t column = 0; column < outline.size(); ++column) {
        for (std::size_t row = 0; row + 1 < rows; ++row) {
            const std::uint32_t a = at(column, row);
            const std::uint32_t b = at(column + 1, row);
            const std::uint32_t c = at(column + 1, row + 1);
            const std::uint32_t d = at(column, row + 1);
            const auto& v = mesh.vertices();
            const glm::vec3 out = v[a].normal + v[b].normal + v[c].normal + v[d].normal;
            mesh.addTriangleFacing(a, b, c, out);
            mesh.addTriangleFacing(a, c, d, out);
        }
    }
}

// A flat cap over the outline pulled in by `inset`, fanned from its middle.
void addCap(Mesh& mesh, const std::vector<OutlinePoint>& outline, float inset, float height, glm::vec3 normal)
{
    const glm::vec3 middle(0.0f, height, 0.0f);
    const std::uint32_t centre = mesh.addVertex({middle, normal, projectedUv(middle)});
    std::vector<std::uint32_t> ring;
    for (const OutlinePoint& o : outline) {
        const glm::vec2 ground = o.position - o.outward * inset;
        const glm::vec3 p(ground.x, height, ground.y);
        ring.push_back(mesh.addVertex({p, normal, projectedUv(p)}));
    }
    for (std::size_t i = 0; i < ring.size(); ++i)
        mesh.addTriangleFacing(centre, ring[i], ring[(i + 1) % ring.size()], normal);
}

}  // namespace

Model makePad()
{
    Model model;
    model.folder = "Pad";
    model.baseName = "pad";
    model.mesh.useMaterial("pad");
    const std::vector<OutlinePoint> outline = roundedSquare();
    addRim(model.mesh, outline, edgeProfile());
    addCap(model.mesh, outline, topRoll, padHeight, {0.0f, 1.0f, 0.0f});
    addCap(model.mesh, outline, bottomRoll, 0.0f, {0.0f, -1.0f, 0.0f});

    PadTexture texture = paintPadTexture(1024, padHalfWidth);
    Material material;
    material.name = "pad";
    material.diffuse = texture.averageDiffuse;
    material.specular = glm::vec3(0.7f);
    material.shininess = 110.0f;
    material.diffuseMap = "pad_diffuse.png";
    model.materials.push_back(material);
    model.textures.push_back({material.diffuseMap, std::move(texture.diffuse)});
    return model;
}

}  // namespace velmora::assetgen
