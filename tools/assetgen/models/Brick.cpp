// The brick: a 5 x 2.5 x 5 box centred on its origin with 45-degree chamfers
// on every edge. Built from its 26 facets (6 flats, 12 edge strips, 8 corner
// triangles), each with its own plane normal, so the flats shade flat and the
// chamfers catch light as bevels. One material, one mesh: it is drawn
// instanced from the first mesh of the file.
#include "assetgen/models/BrickLayout.h"
#include "assetgen/models/BrickTexture.h"
#include "assetgen/models/Models.h"

#include <glm/geometric.hpp>

#include <array>
#include <vector>

namespace velmora::assetgen {

using namespace tools;

namespace {

using brick::chamfer;
using brick::halfExtents;
using brick::Region;

// The chamfered box's vertex in the octant `sign` that lies on the flat of
// `axis` (0 = x, 1 = y, 2 = z): full extent along that axis, pulled in by the
// chamfer along the other two.
glm::vec3 cornerOnFace(glm::vec3 sign, int axis)
{
    glm::vec3 p = halfExtents - glm::vec3(chamfer);
    p[axis] = halfExtents[axis];
    return p * sign;
}

Region sideRegion(int axis, float sign)
{
    switch (axis) {
    case 0: return sign > 0.0f ? Region::PosX : Region::NegX;
    case 1: return sign > 0.0f ? Region::Top : Region::Bottom;
    default: return sign > 0.0f ? Region::PosZ : Region::NegZ;
    }
}

glm::vec3 axisVector(int axis, float sign)
{
    glm::vec3 v(0.0f);
    v[axis] = sign;
    return v;
}

// A convex facet given in cyclic order (either direction), fanned into
// triangles that face `normal`.
void addFacet(Mesh& mesh, const std::vector<glm::vec3>& points, glm::vec3 normal, Region region)
{
    std::vector<std::uint32_t> index;
    for (const glm::vec3& p : points)
        index.push_back(mesh.addVertex({p, normal, brick::layoutToUv(brick::unfold(p, region))}));
    for (std::size_t i = 1; i + 1 < index.size(); ++i)
        mesh.addTriangleFacing(index[0], index[i], index[i + 1], normal);
}

void addFlats(Mesh& mesh)
{
    for (int axis = 0; axis < 3; ++axis) {
        const int a = (axis + 1) % 3;
        const int b = (axis + 2) % 3;
        for (const float sign : {1.0f, -1.0f}) {
            std::vector<glm::vec3> points;
            for (const auto& [sa, sb] : std::array<std::array<float, 2>, 4>{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}}) {
                glm::vec3 octant(0.0f);
                octant[axis] = sign;
                octant[a] = sa;
                octant[b] = sb;
                points.push_back(cornerOnFace(octant, axis));
            }
            addFacet(mesh, points, axisVector(axis, sign), sideRegion(axis, sign));
        }
    }
}

// Side-to-top/bottom strips unfold with their side; the upright strips
// between an x side and a z side go with the x side.
Region edgeRegion(int axisA, float signA, int axisB, float signB)
{
    if (axisA == 1)
        return sideRegion(axisB, signB);
    if (axisB == 1 || axisA == 0)
        return sideRegion(axisA, signA);
    return sideRegion(axisB, signB);
}

void addEdgeStrips(Mesh& mesh)
{
    for (int along = 0; along < 3; ++along) {
        const int axisA = (along + 1) % 3;
        const int axisB = (along + 2) % 3;
        for (const float signA : {1.0f, -1.0f}) {
            for (const float signB : {1.0f, -1.0f}) {
                auto octant = [&](float signAlong) {
                    glm::vec3 s(0.0f);
                    s[along] = signAlong;
                    s[axisA] = signA;
                    s[axisB] = signB;
                    return s;
                };
                const std::vector<glm::vec3> points{cornerOnFace(octant(-1), axisA), cornerOnFace(octant(-1), axisB),
                                                    cornerOnFace(octant(1), axisB), cornerOnFace(octant(1), axisA)};
                const glm::vec3 normal = glm::normalize(axisVector(axisA, signA) + axisVector(axisB, signB));
                addFacet(mesh, points, normal, edgeRegion(axisA, signA, axisB, signB));
            }
        }
    }
}

void addCorners(Mesh& mesh)
{
    for (const float sx : {1.0f, -1.0f}) {
        for (const float sy : {1.0f, -1.0f}) {
            for (const float sz : {1.0f, -1.0f}) {
                const glm::vec3 sign(sx, sy, sz);
                const std::vector<glm::vec3> points{cornerOnFace(sign, 0), cornerOnFace(sign, 1),
                                                    cornerOnFace(sign, 2)};
                addFacet(mesh, points, glm::normalize(sign), sideRegion(0, sx));
            }
        }
    }
}

}  // namespace

Model makeBrick()
{
    Model model;
    model.folder = "Brick";
    model.baseName = "brick";
    model.mesh.useMaterial("brick");
    addFlats(model.mesh);
    addEdgeStrips(model.mesh);
    addCorners(model.mesh);

    BrickTextures textures = paintBrickTextures(1024);
    Material material;
    material.name = "brick";
    material.diffuse = textures.averageDiffuse;
    material.specular = glm::vec3(0.8f);
    material.shininess = 96.0f;
    material.diffuseMap = "brick_diffuse.png";
    material.specularMap = "brick_specular.png";
    model.materials.push_back(material);
    model.textures.push_back({material.diffuseMap, std::move(textures.diffuse)});
    model.textures.push_back({material.specularMap, std::move(textures.specular)});
    return model;
}

}  // namespace velmora::assetgen
