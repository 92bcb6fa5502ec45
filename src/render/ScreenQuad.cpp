/*
 * Builds a four-vertex mesh once at construction, then draws it by index through the mesh's vertex
 * array, without textures.
 */
#include "render/ScreenQuad.h"

#include <utility>
#include <vector>

namespace velmora {
namespace {

Mesh makeQuadMesh()
{
    // Two counter-clockwise triangles covering clip space.
    std::vector<Vertex> vertices = {
        {{-1.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f}},
        {{1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 1.0f}},
        {{-1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f}},
        {{1.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f}},
    };
    // Both triangles share the diagonal from corner 0 to corner 1; draw() repeats this count of
    // six as a literal, so the two must change together.
    std::vector<GLuint> indices = {0, 1, 2, 0, 3, 1};
    return Mesh(std::move(vertices), std::move(indices), std::vector<Texture>{}, nullptr);
}

}  // namespace

ScreenQuad::ScreenQuad() : mesh_(makeQuadMesh()) {}

void ScreenQuad::draw() const
{
    glBindVertexArray(mesh_.vertexArray());
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

}  // namespace velmora
