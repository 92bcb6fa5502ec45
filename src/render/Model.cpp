// Model import through assimp: triangulated, with v flipped (images are
// uploaded top row first) and tangents computed, then one Mesh per assimp mesh.
#include "render/Model.h"

#include "render/ShaderProgram.h"

#include "core/RegularFile.h"

#include <assimp/DefaultIOSystem.h>
#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <array>
#include <iostream>
#include <memory>

namespace velmora {

struct Model::TextureSlot {
    aiTextureType type;
    const char* samplerName;
};

namespace {

constexpr unsigned importFlags = aiProcess_Triangulate | aiProcess_FlipUVs | aiProcess_CalcTangentSpace;
static_assert(importFlags == 0x800009);

// assimp opens the model and the files it names (its materials) through
// this: a pipe or a device in their place is never opened to wait or read.
class RegularFilesOnly : public Assimp::DefaultIOSystem {
public:
    bool Exists(const char* file) const override { return !whyNotARegularFile(file); }
    Assimp::IOStream* Open(const char* file, const char* mode) override
    {
        if (whyNotARegularFile(file)) {
            return nullptr;
        }
        return Assimp::DefaultIOSystem::Open(file, mode);
    }
};

glm::vec3 toGlm(const aiVector3D& v)
{
    return {v.x, v.y, v.z};
}

}  // namespace

Model::Model(const std::string& path)
{
    Assimp::Importer importer;
    importer.SetIOHandler(new RegularFilesOnly);  // the importer owns it
    const aiScene* scene = importer.ReadFile(path, importFlags);
    if (scene == nullptr || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0 || scene->mRootNode == nullptr) {
        std::cout << "ERROR::ASSIMP:: " << importer.GetErrorString() << std::endl;
        return;
    }
    // substr up to npos keeps the whole path when there is no "/".
    directory = path.substr(0, path.find_last_of('/'));
    importNode(*scene->mRootNode, *scene);
}

void Model::importNode(const aiNode& node, const aiScene& scene)
{
    for (unsigned i = 0; i < node.mNumMeshes; ++i) {
        meshes.push_back(importMesh(*scene.mMeshes[node.mMeshes[i]], scene));
    }
    for (unsigned i = 0; i < node.mNumChildren; ++i) {
        importNode(*node.mChildren[i], scene);
    }
}

Mesh Model::importMesh(const aiMesh& mesh, const aiScene& scene)
{
    std::vector<Vertex> vertices;
    vertices.reserve(mesh.mNumVertices);
    const aiVector3D* uvs = mesh.mTextureCoords[0];
    for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
        Vertex vertex{};
        vertex.position = toGlm(mesh.mVertices[i]);
        // A mesh without normals gets zero normals: it is lit by ambient only.
        vertex.normal = mesh.HasNormals() ? toGlm(mesh.mNormals[i]) : glm::vec3(0.0f);
        vertex.uv = uvs != nullptr ? glm::vec2(uvs[i].x, uvs[i].y) : glm::vec2(0.0f);
        vertices.push_back(vertex);
    }

    std::vector<GLuint> indices;
    indices.reserve(std::size_t{mesh.mNumFaces} * 3);
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        // Points and lines survive triangulation; their one or two indices
        // would shift every later triangle of the GL_TRIANGLES list.
        if (face.mNumIndices < 3) {
            continue;
        }
        indices.insert(indices.end(), face.mIndices, face.mIndices + face.mNumIndices);
    }

    const aiMaterial& material = *scene.mMaterials[mesh.mMaterialIndex];
    aiColor4D diffuse(0.0f, 0.0f, 0.0f, 0.0f);
    aiGetMaterialColor(&material, AI_MATKEY_COLOR_DIFFUSE, &diffuse);
    // Fully opaque when the material gives no opacity (the value is left
    // untouched when the key is absent).
    ai_real opacity = 1.0f;
    unsigned opacityCount = 1;
    aiGetMaterialFloatArray(&material, AI_MATKEY_OPACITY, &opacity, &opacityCount);
    auto meshMaterial = std::make_shared<Material>(Material{{diffuse.r, diffuse.g, diffuse.b}, opacity});

    // OBJ's bump map lands in assimp's height slot and feeds the normal-map
    // sampler; the ambient slot feeds the height sampler.
    static constexpr std::array<TextureSlot, 4> textureSlots{{
        {aiTextureType_DIFFUSE, "texture_diffuse"},
        {aiTextureType_SPECULAR, "texture_specular"},
        {aiTextureType_HEIGHT, "texture_normal"},
        {aiTextureType_AMBIENT, "texture_height"},
    }};
    std::vector<Texture> textures;
    for (const TextureSlot& slot : textureSlots) {
        std::vector<Texture> slotTextures = importMaterialTextures(material, slot);
        textures.insert(textures.end(), slotTextures.begin(), slotTextures.end());
    }

    return Mesh(std::move(vertices), std::move(indices), std::move(textures), std::move(meshMaterial));
}

std::vector<Texture> Model::importMaterialTextures(const aiMaterial& material, const TextureSlot& slot)
{
    std::vector<Texture> result;
    for (unsigned i = 0; i < aiGetMaterialTextureCount(&material, slot.type); ++i) {
        aiString aiPath;
        aiGetMaterialTexture(&material, slot.type, i, &aiPath);
        const std::string path(aiPath.C_Str(), aiPath.length);

        bool cached = false;
        for (const Texture& loaded : loadedTextures) {
            if (loaded.sourcePath == path) {
                result.push_back(loaded);
                cached = true;
                break;
            }
        }
        if (cached) {
            continue;
        }

        ownedTextures_.push_back(loadTextureFile(path.c_str(), directory));
        const Texture texture{ownedTextures_.back().id(), slot.samplerName, path};
        result.push_back(texture);
        loadedTextures.push_back(texture);
    }
    return result;
}

void Model::draw(ShaderProgram& program) const
{
    for (const Mesh& mesh : meshes) {
        mesh.draw(program);
    }
}

void Model::drawInstanced(ShaderProgram& program, GLsizei count) const
{
    if (!meshes.empty()) {
        meshes.front().drawInstanced(program, count);
    }
}

void Model::drawGeometry() const
{
    for (const Mesh& mesh : meshes) {
        mesh.drawGeometry();
    }
}

void Model::drawFirstMeshWithFirstTexture(ShaderProgram& program) const
{
    if (!meshes.empty()) {
        meshes.front().drawWithFirstTexture(program);
    }
}

}  // namespace velmora
