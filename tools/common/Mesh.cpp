// Mesh building; see Mesh.h.
#include "common/Mesh.h"

#include <glm/geometric.hpp>

#include <stdexcept>

namespace velmora::tools {

void Mesh::useMaterial(const std::string& material)
{
    // Groups stay in order of first use, and naming a material again resumes its old group: brick,
    // glass, brick leaves two groups with current_ back at 0.
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].material == material) {
            current_ = i;
            return;
        }
    }
    groups_.push_back({material, {}});
    current_ = groups_.size() - 1;
}

std::uint32_t Mesh::addVertex(const Vertex& vertex)
{
    vertices_.push_back(vertex);
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void Mesh::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    // current_ is 0 even before the first useMaterial, so without this check the line below would
    // index an empty vector.
    if (groups_.empty())
        throw std::logic_error("Mesh: a triangle before any material");
    groups_[current_].triangles.push_back({a, b, c});
}

void Mesh::addTriangleFacing(std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 outward)
{
    const glm::vec3 pa = vertices_[a].position;
    // Left unnormalised because only the sign of the dot product matters; a result of 0 keeps the
    // given order.
    const glm::vec3 normal = glm::cross(vertices_[b].position - pa, vertices_[c].position - pa);
    if (glm::dot(normal, outward) < 0.0f)
        addTriangle(a, c, b);
    else
        addTriangle(a, b, c);
}

void Mesh::addFlatTriangle(const std::array<glm::vec3, 3>& corners, const std::array<glm::vec2, 3>& uvs,
                           glm::vec3 outward)
{
    glm::vec3 normal = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
    const float length = glm::length(normal);
    // This length is twice the triangle's area: right-angled legs of 0.00001 give 1e-10, which is
    // dropped before the division.
    if (length < 1e-9f)
        return;  // degenerate: nothing to see, and no normal to give it
    normal /= length;
    std::array<std::size_t, 3> order{0, 1, 2};
    if (glm::dot(normal, outward) < 0.0f) {
        normal = -normal;
        // Swapping the last two corners reverses the winding; order also picks the uvs, so each
        // stays with its corner.
        order = {0, 2, 1};
    }
    std::array<std::uint32_t, 3> index{};
    for (std::size_t i = 0; i < 3; ++i)
        index[i] = addVertex({corners[order[i]], normal, uvs[order[i]]});
    addTriangle(index[0], index[1], index[2]);
}

std::size_t Mesh::triangleCount() const
{
    std::size_t count = 0;
    for (const TriangleGroup& group : groups_)
        count += group.triangles.size();
    return count;
}

}  // namespace velmora::tools
