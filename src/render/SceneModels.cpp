/*
 * Loads the scene's four models and wires a buffer of brick centres into the first brick mesh as a
 * per-instance attribute. uploadBricks refills that buffer and recomputes brickFaces from the
 * bricks passed in.
 */
#include "render/SceneModels.h"

namespace velmora {

SceneModels::SceneModels(const std::vector<glm::vec3>& standingBricks)
    : map(std::make_unique<Model>("../assets/Map/simple_gumdrop_lowpoly.obj")),
      brick(std::make_unique<Model>("../assets/Brick/brick.obj")),
      ball(std::make_unique<Model>("../assets/Ball/ball.obj")),
      paddle(std::make_unique<Model>("../assets/Pad/pad.obj")),
      brickInstanceBuffer(makeBuffer())
{
    // A brick model that failed to load has no mesh to carry the instances.
    if (!brick->meshes.empty()) {
        brickSides = groupBrickSides(brick->meshes.front());
    }
    // Must follow the grouping above, because uploadBricks reads brickSides.
    uploadBricks(standingBricks);
    glObjectLabel(GL_BUFFER, brickInstanceBuffer.id(), -1, "brick instance centres");

    if (!brick->meshes.empty()) {
        glBindVertexArray(brick->meshes.front().vertexArray());
        glEnableVertexAttribArray(3);
        glBindBuffer(GL_ARRAY_BUFFER, brickInstanceBuffer.id());
        // The vertex array records the buffer bound at this call, so unbinding it afterwards is
        // harmless and later uploads into the same buffer need no new set-up.
        glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexAttribDivisor(3, 1);  // one centre per instance
        glBindVertexArray(0);
    }
}

void SceneModels::uploadBricks(const std::vector<glm::vec3>& standingBricks)
{
    brickFaces = visibleBrickFaces(brickSides, uploadBrickField(brickInstanceBuffer, standingBricks));
}

void uploadBrickInstances(const GlBuffer& instanceBuffer, const std::vector<glm::vec3>& centres)
{
    // glBufferData replaces the whole store, so the brick count may change between calls; an empty
    // list leaves a store of zero bytes.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(centres.size() * sizeof(glm::vec3)), centres.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace velmora
