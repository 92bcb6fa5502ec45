// One indexed triangle list on the GPU: its own vertex array, vertex buffer and
// index buffer, the textures its material names and the material colour.
//
// The CPU copies stay after the upload; the draws below make up the family
// that Model forwards to. None of them changes the current program.
#pragma once

#include "render/GlHandle.h"
#include "render/Material.h"
#include "render/Texture.h"
#include "render/Vertex.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

class ShaderProgram;

class Mesh {
public:
    // Uploads the vertices and indices once (static draw). The textures are not
    // owned: whoever loaded them (the Model) keeps them alive.
    Mesh(std::vector<Vertex> meshVertices, std::vector<GLuint> meshIndices, std::vector<Texture> meshTextures,
         std::shared_ptr<Material> meshMaterial);

    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    Mesh(Mesh&&) noexcept = default;
    Mesh& operator=(Mesh&&) noexcept = default;
    ~Mesh() = default;

    // Textures on units 0, 1, ... as "<samplerName><n>" (n counted per base
    // name from 1), then the material uniforms, then the triangles.
    void draw(ShaderProgram& program) const;
    // The same bindings and uniforms, drawn `count` times.
    void drawInstanced(ShaderProgram& program, GLsizei count) const;
    // Parts of the triangle list, each drawn for a run of instances.
    struct InstancedPart {
        GLint firstIndex;
        GLsizei indexCount;
        GLuint firstInstance;
        GLsizei instanceCount;
    };
    // The same bindings and uniforms once, then each part.
    void drawInstancedParts(ShaderProgram& program, const std::vector<InstancedPart>& parts) const;
    // Triangles only: no textures, no uniforms.
    void drawGeometry() const;
    // The same triangles in another order (`order` is a permutation of the
    // triangles, by number), uploaded again.
    void reorderTriangles(const std::vector<std::size_t>& order);
    // Only the first texture, on unit 0 as "aTexture"; no material uniforms.
    void drawWithFirstTexture(ShaderProgram& program) const;

    GLuint vertexArray() const { return vertexArray_.id(); }
    GLuint vertexBuffer() const { return vertexBuffer_.id(); }
    GLuint indexBuffer() const { return indexBuffer_.id(); }

    std::vector<Vertex> vertices;
    std::vector<GLuint> indices;
    std::vector<Texture> textures;
    // Empty only for meshes built by hand (the screen quad), which are never
    // drawn through the forms that set material uniforms.
    std::shared_ptr<Material> material;

private:
    void bindTexturesAndMaterial(ShaderProgram& program) const;
    GLsizei indexCount() const { return static_cast<GLsizei>(indices.size()); }

    // Each texture's sampler uniform, "<samplerName><n>" (n counted per base
    // name from 1), named once when the mesh is made.
    std::vector<std::string> samplerUniforms_;
    GlVertexArray vertexArray_;
    GlBuffer vertexBuffer_;
    GlBuffer indexBuffer_;
};

}  // namespace velmora
