// Mesh upload and the mesh draw family.
#include "render/Mesh.h"

#include "render/ShaderProgram.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {
namespace {

// Sampler base names that get a per-mesh number appended; any other name is
// used as it is.
constexpr std::array<std::string_view, 4> numberedSamplers{"texture_diffuse", "texture_specular", "texture_normal",
                                                           "texture_height"};

// OpenGL takes buffer offsets through a pointer parameter; the value is a byte count into the
// bound buffer and is not dereferenced.
const void* byteOffset(std::size_t offset)
{
    return reinterpret_cast<const void*>(offset);
}

}  // namespace

// Needs a current OpenGL context. The arguments are moved into the members first, so everything
// below reads the members; the parameters are already emptied.
Mesh::Mesh(std::vector<Vertex> meshVertices, std::vector<GLuint> meshIndices, std::vector<Texture> meshTextures,
           std::shared_ptr<Material> meshMaterial)
    : vertices(std::move(meshVertices)),
      indices(std::move(meshIndices)),
      textures(std::move(meshTextures)),
      material(std::move(meshMaterial))
{
    // Each kind counts from 1 on its own: two texture_diffuse and one texture_normal become
    // texture_diffuse1, texture_diffuse2 and texture_normal1.
    std::array<unsigned, numberedSamplers.size()> nextNumber{1, 1, 1, 1};
    for (const Texture& texture : textures) {
        std::string sampler = texture.samplerName;
        for (std::size_t kind = 0; kind < numberedSamplers.size(); ++kind) {
            if (texture.samplerName == numberedSamplers[kind]) {
                sampler += std::to_string(nextNumber[kind]++);
                break;
            }
        }
        // One name is pushed for each texture, numbered or not, so both lists share an index.
        samplerUniforms_.push_back(std::move(sampler));
    }
    vertexArray_ = makeVertexArray();
    vertexBuffer_ = makeBuffer();
    indexBuffer_ = makeBuffer();

    // Bound before the buffers, because the vertex array records the index buffer binding and the
    // attribute layout made while it is bound.
    glBindVertexArray(vertexArray_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);

    glEnableVertexAttribArray(0);
    // The call captures the buffer now bound to GL_ARRAY_BUFFER. The stride is a whole Vertex, as
    // position, normal and uv are interleaved.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), byteOffset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), byteOffset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), byteOffset(offsetof(Vertex, uv)));

    // Unbound so that a later index buffer binding elsewhere cannot replace the one recorded here.
    glBindVertexArray(0);
}

void Mesh::bindTexturesAndMaterial(ShaderProgram& program) const
{
    // Texture i goes to unit i and its sampler is told the same number. The second bound stops the
    // loop should there be more textures than names.
    for (std::size_t unit = 0; unit < textures.size() && unit < samplerUniforms_.size(); ++unit) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        program.uniformInt(samplerUniforms_[unit], static_cast<GLint>(unit));
        glBindTexture(GL_TEXTURE_2D, textures[unit].id);
    }
    // Skipped rather than dereferenced for hand-built meshes without a material.
    if (material) {
        program.uniformVec4("material.diffuseColor", glm::vec4(material->diffuseColor, material->opacity));
    }
    // Set on each call, because a uniform keeps its value in the program and would otherwise carry
    // over from the mesh drawn before.
    program.uniformInt("material.diffuseMode", textures.empty() ? 1 : 0);
}

void Mesh::draw(ShaderProgram& program) const
{
    bindTexturesAndMaterial(program);
    drawGeometry();
}

void Mesh::drawInstanced(ShaderProgram& program, GLsizei count) const
{
    bindTexturesAndMaterial(program);
    glBindVertexArray(vertexArray_.id());
    glDrawElementsInstanced(GL_TRIANGLES, indexCount(), GL_UNSIGNED_INT, nullptr, count);
    glBindVertexArray(0);
}

void Mesh::drawInstancedParts(ShaderProgram& program, const std::vector<InstancedPart>& parts) const
{
    // Bound once for the whole list, since the parts are ranges of one mesh with the same textures
    // and material.
    bindTexturesAndMaterial(program);
    glBindVertexArray(vertexArray_.id());
    for (const InstancedPart& part : parts) {
        // The index offset is in bytes: firstIndex 36 starts at byte 144. firstInstance shifts the
        // attributes that advance per instance, but not gl_InstanceID in the shader.
        glDrawElementsInstancedBaseInstance(GL_TRIANGLES, part.indexCount, GL_UNSIGNED_INT,
                                            byteOffset(static_cast<std::size_t>(part.firstIndex) * sizeof(GLuint)),
                                            part.instanceCount, part.firstInstance);
    }
    glBindVertexArray(0);
}

// The order should name each triangle exactly once, as groupBrickSides does. An order of 2, 0, 1
// copies indices 6 to 8, then 0 to 2, then 3 to 5, keeping the winding within each triangle.
void Mesh::reorderTriangles(const std::vector<std::size_t>& order)
{
    std::vector<GLuint> reordered;
    reordered.reserve(indices.size());
    for (const std::size_t triangle : order) {
        reordered.insert(reordered.end(), indices.begin() + static_cast<std::ptrdiff_t>(3 * triangle),
                         indices.begin() + static_cast<std::ptrdiff_t>(3 * triangle + 3));
    }
    indices = std::move(reordered);
    // Binding the vertex array also brings back its index buffer, which is the one the upload
    // below writes to.
    glBindVertexArray(vertexArray_.id());
    // Overwrites the buffer in place without reallocating, so the new list must not be longer than
    // the one uploaded by the constructor.
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                    indices.data());
    glBindVertexArray(0);
}

// Sets no uniforms or textures, so the caller must have prepared the program.
void Mesh::drawGeometry() const
{
    glBindVertexArray(vertexArray_.id());
    glDrawElements(GL_TRIANGLES, indexCount(), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

// Leaves the material uniforms alone. A mesh without textures is still drawn, with aTexture and
// the texture binding as the previous draw left them.
void Mesh::drawWithFirstTexture(ShaderProgram& program) const
{
    if (!textures.empty()) {
        glActiveTexture(GL_TEXTURE0);
        program.uniformInt("aTexture", 0);
        glBindTexture(GL_TEXTURE_2D, textures.front().id);
    }
    drawGeometry();
}

}  // namespace velmora
