/*
 * Splits a brick mesh's triangles by the side they face and the brick instances by the sides they
 * leave open, then pairs the two as instanced draws. groupBrickSides reorders the mesh,
 * uploadBrickField lays out the instance buffer, and visibleBrickFaces combines their index and
 * instance ranges into parts. All three must keep the same order of sides.
 */
#include "render/BrickSideDraw.h"

#include "core/BrickSides.h"
#include "render/SceneModels.h"

#include <glm/geometric.hpp>

#include <cstddef>

namespace velmora {
namespace {

// The side a triangle's corners all face, or -1.
int sideOf(const Mesh& mesh, std::size_t triangle)
{
    for (std::size_t side = 0; side < brickSideDirections.size(); ++side) {
        bool along = true;
        for (std::size_t corner = 0; corner < 3 && along; ++corner) {
            const Vertex& v = mesh.vertices[mesh.indices[3 * triangle + corner]];
            // With unit directions this allows a tilt of about 0.8 degrees, so rounding passes but
            // a bevel does not. A zero normal normalises to NaN, fails the test and leaves its
            // triangle shared.
            along = glm::dot(glm::normalize(v.normal), brickSideDirections[side]) > 0.9999f;
        }
        if (along) {
            return static_cast<int>(side);
        }
    }
    return -1;
}

}  // namespace

BrickMeshSides groupBrickSides(Mesh& mesh)
{
    const std::size_t triangles = mesh.indices.size() / 3;
    std::array<std::vector<std::size_t>, 7> groups;  // shared, then the six sides
    for (std::size_t t = 0; t < triangles; ++t) {
        // Adding 1 moves the result -1 to group 0, the shared triangles, and sides 0 to 5 to
        // groups 1 to 6.
        groups[static_cast<std::size_t>(sideOf(mesh, t) + 1)].push_back(t);
    }
    BrickMeshSides sides;
    for (std::size_t g = 1; g < groups.size(); ++g) {
        if (groups[g].empty()) {
            // Returned before any reordering, so the mesh keeps its index order and grouped stays
            // false.
            return sides;  // not a box with six flat faces: drawn whole
        }
    }
    std::vector<std::size_t> order;
    order.reserve(triangles);
    for (const auto& group : groups) {
        order.insert(order.end(), group.begin(), group.end());
    }
    mesh.reorderTriangles(order);

    sides.grouped = true;
    sides.sharedIndexCount = static_cast<GLsizei>(3 * groups[0].size());
    // With 12 shared triangles and 2 on each side, the shared part takes indices 0 to 35 and the
    // sides start at 36, 42, 48, 54, 60 and 66.
    GLint first = sides.sharedIndexCount;
    for (std::size_t side = 0; side < 6; ++side) {
        sides.sideFirstIndex[side] = first;
        sides.sideIndexCount[side] = static_cast<GLsizei>(3 * groups[side + 1].size());
        first += sides.sideIndexCount[side];
    }
    return sides;
}

BrickInstanceRuns uploadBrickField(const GlBuffer& instanceBuffer, const std::vector<glm::vec3>& standing)
{
    const std::array<std::vector<glm::vec3>, 6> open = bricksWithOpenSides(standing);
    std::vector<glm::vec3> centres = standing;
    BrickInstanceRuns runs;
    runs.standing = static_cast<GLsizei>(standing.size());
    for (std::size_t side = 0; side < open.size(); ++side) {
        // Taken before the insert, so it is the run's start: with 100 bricks standing and 20 open
        // on side 0, side 0 starts at 100 and side 1 at 120. A brick open on several sides is
        // stored again in each run.
        runs.sideFirst[side] = static_cast<GLuint>(centres.size());
        runs.sideCount[side] = static_cast<GLsizei>(open[side].size());
        centres.insert(centres.end(), open[side].begin(), open[side].end());
    }
    uploadBrickInstances(instanceBuffer, centres);
    return runs;
}

std::vector<Mesh::InstancedPart> visibleBrickFaces(const BrickMeshSides& mesh, const BrickInstanceRuns& runs)
{
    std::vector<Mesh::InstancedPart> parts;
    if (!mesh.grouped || runs.standing == 0) {
        return parts;
    }
    if (mesh.sharedIndexCount > 0) {
        parts.push_back({0, mesh.sharedIndexCount, 0, runs.standing});
    }
    for (std::size_t side = 0; side < 6; ++side) {
        if (runs.sideCount[side] > 0) {
            // The side's first instance becomes the draw's base instance, which makes the face
            // read its centres from that side's run.
            parts.push_back(
                {mesh.sideFirstIndex[side], mesh.sideIndexCount[side], runs.sideFirst[side], runs.sideCount[side]});
        }
    }
    return parts;
}

}  // namespace velmora
