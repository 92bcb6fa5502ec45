// The game's own models (the arena landscape, the brick, the ball and the
// paddle), the brick instance buffer fed from the standing bricks, and the
// full-screen quad every post-processing pass draws.
#pragma once

#include "render/BrickSideDraw.h"
#include "render/GlHandle.h"
#include "render/Mesh.h"
#include "render/Model.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace velmora {

class SceneModels {
public:
    // Loads the four models and uploads `standingBricks` as the instance
    // centres.
    explicit SceneModels(const std::vector<glm::vec3>& standingBricks);

    std::unique_ptr<Model> map;
    std::unique_ptr<Model> brick;
    std::unique_ptr<Model> ball;
    std::unique_ptr<Model> paddle;
    GlBuffer brickInstanceBuffer;  // one vec3 centre per standing brick, then the open sides' runs
    BrickMeshSides brickSides;     // the brick model's triangles by side
    // The draws of the standing bricks' visible faces (visibleBrickFaces),
    // made with each upload; empty when the field must be drawn whole.
    std::vector<Mesh::InstancedPart> brickFaces;

    // The standing bricks, and the open sides' runs after them, become the
    // instance buffer; brickFaces follows.
    void uploadBricks(const std::vector<glm::vec3>& standingBricks);
};

// Uploads the standing bricks' centres (12 bytes each, packed) to the
// instance buffer.
void uploadBrickInstances(const GlBuffer& instanceBuffer, const std::vector<glm::vec3>& centres);

}  // namespace velmora
