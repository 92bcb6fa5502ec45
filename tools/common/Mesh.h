// Triangle meshes as the OBJ writer wants them: vertices with position, normal
// and texture coordinate, and triangles grouped by material name in the order
// the materials were first used (each group becomes one mesh on import).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora::tools {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

using Triangle = std::array<std::uint32_t, 3>;

struct TriangleGroup {
    std::string material;
    std::vector<Triangle> triangles;
};

class Mesh {
public:
    // Later triangles go into this material's group.
    void useMaterial(const std::string& material);

    std::uint32_t addVertex(const Vertex& vertex);

    // Appends a, b, c as given: the caller has ordered them counter-clockwise
    // as seen from outside.
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    // Appends a, b, c ordered so the triangle's front faces `outward`.
    void addTriangleFacing(std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 outward);

    // A flat facet: its own three vertices carrying the face normal, wound to
    // face `outward`. uvs follow the positions.
    void addFlatTriangle(const std::array<glm::vec3, 3>& corners, const std::array<glm::vec2, 3>& uvs,
                         glm::vec3 outward);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<TriangleGroup>& groups() const { return groups_; }
    std::size_t triangleCount() const;

private:
    std::vector<Vertex> vertices_;
    std::vector<TriangleGroup> groups_;
    std::size_t current_ = 0;
};

}  // namespace velmora::tools
