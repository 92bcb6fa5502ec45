// The brick field drawn without the faces between touching bricks.
//
// The brick model's triangles are grouped once: first those every brick
// draws (its bevelled edges and corners), then the flat face of each side
// (+x, -x, +y, -y, +z, -z). The instance buffer holds every standing brick,
// then for each side the bricks whose side is open (core/BrickSides.h). Seven
// instanced draws then cover exactly the faces that can be seen: the
// shared triangles for every brick, each side's face for its open bricks.
#pragma once

#include "render/GlHandle.h"
#include "render/Mesh.h"

#include <glm/vec3.hpp>

#include <array>
#include <vector>

namespace velmora {

// Where the brick model's triangle groups lie in its index list.
struct BrickMeshSides {
    bool grouped = false;  // false: a model without the six flat faces draws whole
    GLsizei sharedIndexCount = 0;
    std::array<GLint, 6> sideFirstIndex{};
    std::array<GLsizei, 6> sideIndexCount{};
};

// Reorders `mesh`'s triangles into the groups above. A triangle belongs to a
// side when the normals of its three corners all point along that side.
BrickMeshSides groupBrickSides(Mesh& mesh);

// Where each run of the instance buffer lies: every standing brick from 0,
// then each side's open bricks.
struct BrickInstanceRuns {
    GLsizei standing = 0;
    std::array<GLuint, 6> sideFirst{};
    std::array<GLsizei, 6> sideCount{};
};

// Uploads the standing bricks' centres and the six runs of open sides after
// them (12 bytes a centre, packed).
BrickInstanceRuns uploadBrickField(const GlBuffer& instanceBuffer, const std::vector<glm::vec3>& standing);

// The draws of the visible faces: empty when the model is not grouped or
// nothing stands.
std::vector<Mesh::InstancedPart> visibleBrickFaces(const BrickMeshSides& mesh, const BrickInstanceRuns& runs);

}  // namespace velmora
