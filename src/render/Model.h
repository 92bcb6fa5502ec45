// A model file imported with assimp: its meshes in node order, each with its
// material colour and textures, and the model's world transform.
//
// The model owns every texture it loaded; its meshes only carry the names. An
// import that fails prints assimp's message and leaves a model without meshes,
// whose draws draw nothing.
#pragma once

#include "render/GlHandle.h"
#include "render/Mesh.h"
#include "render/Texture.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

struct aiMaterial;
struct aiMesh;
struct aiNode;
struct aiScene;

namespace velmora {

class ShaderProgram;

class Model {
public:
    explicit Model(const std::string& path);

    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
    Model(Model&&) noexcept = default;
    Model& operator=(Model&&) noexcept = default;
    ~Model() = default;

    // Every mesh with its textures and material uniforms (Mesh::draw).
    void draw(ShaderProgram& program) const;
    // The first mesh only, `count` instances (the brick field).
    void drawInstanced(ShaderProgram& program, GLsizei count) const;
    // Every mesh, triangles only (depth-only passes).
    void drawGeometry() const;
    // The first mesh with only its first texture, as "aTexture" on unit 0.
    void drawFirstMeshWithFirstTexture(ShaderProgram& program) const;

    // Every texture loaded so far, keyed by sourcePath: a material map that was
    // already loaded (for any slot) is reused with its first sampler name.
    std::vector<Texture> loadedTextures;
    // Depth-first, parent before children; node transforms are not applied.
    std::vector<Mesh> meshes;
    // The model path up to its last "/" (the whole path when it has none).
    std::string directory;
    glm::mat4 modelMatrix{1.0f};

private:
    struct TextureSlot;

    void importNode(const aiNode& node, const aiScene& scene);
    Mesh importMesh(const aiMesh& mesh, const aiScene& scene);
    std::vector<Texture> importMaterialTextures(const aiMaterial& material, const TextureSlot& slot);

    // Owners of the names in loadedTextures, one per load.
    std::vector<GlTexture> ownedTextures_;
};

}  // namespace velmora
