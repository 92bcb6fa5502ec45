#include "render/SceneModels.h"

#include "app/SharedState.h"
#include "simulation/BrickRemoval.h"

#include <mutex>

namespace velmora {

GLuint screenQuadVertexArray = 0;

namespace {

// Uploads every standing brick's centre (12 bytes each, packed) to the bound
// GL_ARRAY_BUFFER.
void uploadBrickPositions()
{
    const std::lock_guard lock(brickPositionsMutex);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(brickPositions.size() * sizeof(glm::vec3)),
                 brickPositions.data(), GL_STATIC_DRAW);
}

std::unique_ptr<Mesh> makeScreenQuad()
{
    // Two counter-clockwise triangles covering clip space.
    std::vector<Vertex> vertices = {
        {{-1.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f}},
        {{1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 1.0f}},
        {{-1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f}},
        {{1.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f}},
    };
    std::vector<GLuint> indices = {0, 1, 2, 0, 3, 1};
    return std::make_unique<Mesh>(std::move(vertices), std::move(indices), std::vector<Texture>{}, nullptr);
}

}  // namespace

SceneModels::SceneModels()
    : map(std::make_unique<Model>("../assets/Map/simple_gumdrop_lowpoly.obj")),
      brick(std::make_unique<Model>("../assets/Brick/brick.obj")),
      ball(std::make_unique<Model>("../assets/Ball/ball.obj")),
      paddle(std::make_unique<Model>("../assets/Pad/pad.obj")),
      brickInstanceBuffer(makeBuffer())
{
    glBindBuffer(GL_ARRAY_BUFFER, brickInstanceBuffer.id());
    uploadBrickPositions();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glObjectLabel(GL_BUFFER, brickInstanceBuffer.id(), -1, "brick instance centres");

    // A brick model that failed to load has no mesh to carry the instances.
    if (!brick->meshes.empty()) {
        glBindVertexArray(brick->meshes.front().vertexArray());
        glEnableVertexAttribArray(3);
        glBindBuffer(GL_ARRAY_BUFFER, brickInstanceBuffer.id());
        glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexAttribDivisor(3, 1);  // one centre per instance
        glBindVertexArray(0);
    }

    screenQuad = makeScreenQuad();
    screenQuadVertexArray = screenQuad->vertexArray();
}

void refreshBrickInstances(GLuint instanceBuffer)
{
    if (!removeBrokenBricks()) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    uploadBrickPositions();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace velmora
