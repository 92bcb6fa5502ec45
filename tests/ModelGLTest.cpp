// Model import and the mesh draw family on a real context: node order, vertex
// data as uploaded, materials, the per-model texture cache with its sampler
// names and numbers, failed imports, and which meshes each draw form draws.
#include "CaseName.h"
#include "GlContext.h"
#include "render/Model.h"
#include "render/ShaderProgram.h"

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <glm/gtc/type_ptr.hpp>
#include <stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace velmora {
namespace {

using testing::GlTest;
using testing::printedBy;
using testing::PrintTo;

// Both types release GL names in their destructors, so a copy would delete the same names twice.
static_assert(!std::is_copy_constructible_v<Mesh> && !std::is_copy_assignable_v<Mesh>);
static_assert(!std::is_copy_constructible_v<Model> && !std::is_copy_assignable_v<Model>);
// With copying ruled out, a growing std::vector has to move its elements. A move that cannot throw
// means a reallocation never stops halfway with the elements split between two buffers.
static_assert(std::is_nothrow_move_constructible_v<Mesh> && std::is_nothrow_move_constructible_v<Model>);

// Reads every sampler a mesh may set, so that all of them stay active uniforms.
constexpr const char* vertexShader = R"(#version 440 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
out vec2 texCoord;
void main() { texCoord = uv + normal.xy; gl_Position = vec4(position * 0.1, 1.0); }
)";
// diffuseMode is a uniform, so the choice cannot be settled at link time and both the sum of
// samples and diffuseColor stay in use. A uniform that dropped out would have location -1, and the
// readers below would return their start values.
constexpr const char* fragmentShader = R"(#version 440 core
struct Material { vec4 diffuseColor; int diffuseMode; };
uniform Material material;
uniform sampler2D texture_diffuse1;
uniform sampler2D texture_diffuse2;
uniform sampler2D texture_specular1;
uniform sampler2D texture_normal1;
uniform sampler2D texture_height1;
uniform sampler2D aTexture;
in vec2 texCoord;
out vec4 color;
void main()
{
    vec4 sampled = texture(texture_diffuse1, texCoord) + texture(texture_diffuse2, texCoord)
                 + texture(texture_specular1, texCoord) + texture(texture_normal1, texCoord)
                 + texture(texture_height1, texCoord) + texture(aTexture, texCoord);
    color = material.diffuseMode == 1 ? material.diffuseColor : sampled;
}
)";

// Every sampler the fragment shader declares. resetDrawState walks this list, so a sampler added
// to the shader belongs here too, or it keeps the unit an earlier draw gave it.
constexpr const char* samplerUniforms[] = {"texture_diffuse1", "texture_diffuse2", "texture_specular1",
                                           "texture_normal1",  "texture_height1",  "aTexture"};
// A unit no draw here uses: a sampler still holding it was not set.
constexpr GLint untouchedUnit = 9;

// Primitives the vertex stage handed on while `draw` ran (clipped or not).
template <class Draw>
GLuint primitivesDrawnBy(Draw&& draw)
{
    // GL allows one active query per target, so `draw` must not start a GL_PRIMITIVES_GENERATED
    // query of its own. Each instance counts: one triangle drawn with 4 instances gives 4.
    const GlQuery query = makeQuery();
    glBeginQuery(GL_PRIMITIVES_GENERATED, query.id());
    draw();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint primitives = 0;
    // Asking for GL_QUERY_RESULT waits until the GPU has finished the counted draws, so no polling
    // is needed.
    glGetQueryObjectuiv(query.id(), GL_QUERY_RESULT, &primitives);
    return primitives;
}

GLint uniformInt(const ShaderProgram& program, const char* name)
{
    // GL writes nothing when the name is not an active uniform, so -100 comes back and matches no
    // value expected here.
    GLint value = -100;
    glGetUniformiv(program.id(), glGetUniformLocation(program.id(), name), &value);
    return value;
}

glm::vec4 uniformVec4(const ShaderProgram& program, const char* name)
{
    // Stays at -100 in every component if the lookup fails, as in uniformInt.
    glm::vec4 value(-100.0f);
    glGetUniformfv(program.id(), glGetUniformLocation(program.id(), name), glm::value_ptr(value));
    return value;
}

GLuint textureOnUnit(GLuint unit)
{
    // The binding query answers for the active unit, so `unit` has to be selected first. It stays
    // selected afterwards.
    glActiveTexture(GL_TEXTURE0 + unit);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    return static_cast<GLuint>(bound);
}

// Adds to the GL fixture what the model tests share: a program that shows what a draw has set, a
// way to clear that state, and small input files written to the scratch directory.
class ModelGL : public GlTest {
protected:
    // Leaves the program in use as well as returning it. drawGeometry is handed no program, so in
    // the draw form tests it runs with this one.
    ShaderProgram drawProgram() const
    {
        const std::string vertex = writeFile("draw.vert", vertexShader);
        const std::string fragment = writeFile("draw.frag", fragmentShader);
        ShaderProgram program(vertex.c_str(), fragment.c_str());
        program.use();
        return program;
    }

    // Samplers, material mode and units 0 to 3 back to values no draw sets.
    static void resetDrawState(ShaderProgram& program)
    {
        for (const char* sampler : samplerUniforms) {
            program.uniformInt(sampler, untouchedUnit);
        }
        // The tests expect 0 from a textured mesh and 1 from an untextured one, so -1 shows that
        // no draw has set the mode.
        program.uniformInt("material.diffuseMode", -1);
        // Four units cover the longest texture list in the cases below. The loop ends with unit 3
        // active, so a draw that binds without selecting its unit first puts the texture on the
        // wrong one and is noticed.
        for (GLuint unit = 0; unit < 4; ++unit) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
    }

    void writePng(const std::string& name) const
    {
        // Two rows of two RGB pixels, packed without padding: the row stride passed below is 2 * 3
        // = 6 bytes.
        const unsigned char pixels[2 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
        // Needed for names with a folder in them, such as maps/detail.png. A directory that
        // already exists is no error.
        std::filesystem::create_directories((dir / name).parent_path());
        // stbi_write_png returns 0 on failure. A failed ASSERT leaves only this helper, so the
        // calling test still runs on and fails later for want of the image.
        ASSERT_NE(stbi_write_png(path(name).c_str(), 2, 2, 3, pixels, 2 * 3), 0);
    }

    // Two objects: "one" (one triangle, material "a") and "two" (two
    // triangles, material "b").
    std::string writeTwoObjectModel(const std::string& materials) const
    {
        // mtllib names the material file relative to the .obj, so both go into the same directory.
        // The names are fixed: a second call in one test replaces the first model.
        writeFile("two.mtl", materials);
        return writeFile("two.obj", R"(mtllib two.mtl
v -1 -1 0
v 1 -1 0
v 1 1 0
v -1 1 0
vt 0 0
vt 1 0
vt 1 1
o one
usemtl a
f 1/1 2/2 3/3
o two
usemtl b
f 1/1 3/3 4/2
f 2/1 3/2 4/3
)");
    }
};

// Compares meshes corner by corner through their index lists, so the result does not depend on
// whether the importer shares vertices between faces or repeats them.
TEST_F(ModelGL, ImportsObjectsInFileOrderWithFlippedUvs)
{
    // Opacity is given in both ways the format has: d is the opacity itself, Tr is transparency.
    // Tr 0.25 must therefore arrive as 1 - 0.25 = 0.75.
    writeFile("scene.mtl", R"(newmtl red
Kd 1 0 0
d 0.5
newmtl green
Kd 0 1 0
Tr 0.25
)");
    // Faces list position/uv/normal, counted from 1. The third object is opened with g instead of
    // o and uses the first material again.
    const std::string file = writeFile("scene.obj", R"(mtllib scene.mtl
v -1 -1 0
v 1 -1 0
v 1 1 0
v -1 1 0
v 0 0 5
vt 0 0
vt 1 0
vt 1 0.25
vn 0 0 1
vn 0 1 0
o first
usemtl red
f 1/1/1 2/2/1 3/3/1
o second
usemtl green
f 1/1/2 3/3/2 4/2/2
f 4/1/2 3/2/2 5/3/2
g third
usemtl red
f 2/3/1 5/2/1 4/1/1
)");
    // The file's values in file order, counted from 0: the corner 2/3/1 is v[1], t[2], n[0].
    const glm::vec3 v[] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 5}};
    // v is flipped at import: images are uploaded top row first.
    const glm::vec2 t[] = {{0, 1}, {1, 1}, {1, 0.75f}};
    const glm::vec3 n[] = {{0, 0, 1}, {0, 1, 0}};
    const std::vector<std::vector<Vertex>> expectedCorners = {
        {{v[0], n[0], t[0]}, {v[1], n[0], t[1]}, {v[2], n[0], t[2]}},
        {{v[0], n[1], t[0]},
         {v[2], n[1], t[2]},
         {v[3], n[1], t[1]},
         {v[3], n[1], t[0]},
         {v[2], n[1], t[1]},
         {v[4], n[1], t[2]}},
        {{v[1], n[0], t[2]}, {v[4], n[0], t[1]}, {v[3], n[0], t[0]}},
    };
    // The third entry equals the first because both meshes use "red", yet each mesh must hold a
    // Material object of its own.
    const Material expectedMaterials[] = {{{1, 0, 0}, 0.5f}, {{0, 1, 0}, 0.75f}, {{1, 0, 0}, 0.5f}};

    // The model is built inside the lambda, so that its output is captured, but has to outlive it;
    // the optional gives it a place outside.
    std::optional<Model> model;
    EXPECT_EQ(printedBy([&] { model.emplace(file); }), "");

    EXPECT_EQ(model->directory, dir.string());
    EXPECT_EQ(model->modelMatrix, glm::mat4(1.0f));
    ASSERT_EQ(model->meshes.size(), expectedCorners.size());
    // Collects addresses. All the meshes are alive at once, so equal addresses can only mean a
    // shared object.
    std::set<const Material*> materialObjects;
    for (std::size_t m = 0; m < expectedCorners.size(); ++m) {
        SCOPED_TRACE("mesh " + std::to_string(m));
        const Mesh& mesh = model->meshes[m];
        ASSERT_EQ(mesh.indices.size(), expectedCorners[m].size());
        for (std::size_t corner = 0; corner < mesh.indices.size(); ++corner) {
            // at() throws on an index past the end, which fails the test instead of reading
            // foreign memory.
            const Vertex& vertex = mesh.vertices.at(mesh.indices[corner]);
            const Vertex& expected = expectedCorners[m][corner];
            EXPECT_EQ(vertex.position, expected.position) << "corner " << corner;
            EXPECT_EQ(vertex.normal, expected.normal) << "corner " << corner;
            EXPECT_EQ(vertex.uv, expected.uv) << "corner " << corner;
        }
        ASSERT_TRUE(mesh.material);
        EXPECT_EQ(mesh.material->diffuseColor, expectedMaterials[m].diffuseColor);
        EXPECT_FLOAT_EQ(mesh.material->opacity, expectedMaterials[m].opacity);
        materialObjects.insert(mesh.material.get());

        // The GPU copies match the CPU ones byte for byte.
        std::vector<Vertex> uploadedVertices(mesh.vertices.size());
        // The copy-read target belongs to no vertex array, so binding the index buffer to it
        // further down cannot change the element buffer of a vertex array that happens to be
        // bound.
        glBindBuffer(GL_COPY_READ_BUFFER, mesh.vertexBuffer());
        glGetBufferSubData(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(uploadedVertices.size() * sizeof(Vertex)),
                           uploadedVertices.data());
        // Comparing raw bytes works because Vertex is eight floats with no padding: 3 + 3 + 2, 32
        // bytes in all.
        EXPECT_EQ(std::memcmp(uploadedVertices.data(), mesh.vertices.data(), uploadedVertices.size() * sizeof(Vertex)),
                  0);
        std::vector<GLuint> uploadedIndices(mesh.indices.size());
        glBindBuffer(GL_COPY_READ_BUFFER, mesh.indexBuffer());
        glGetBufferSubData(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(uploadedIndices.size() * sizeof(GLuint)),
                           uploadedIndices.data());
        EXPECT_EQ(uploadedIndices, mesh.indices);
        glBindBuffer(GL_COPY_READ_BUFFER, 0);
    }
    EXPECT_EQ(materialObjects.size(), expectedCorners.size()) << "one Material object per mesh";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Reads the layout back from the vertex array object itself, so that a mistake shows up as a wrong
// number and not just as a wrong picture.
TEST_F(ModelGL, VertexArrayFeedsTheShaderAttributes)
{
    const std::string file = writeTwoObjectModel("newmtl a\nnewmtl b\n");
    const Model model(file);
    ASSERT_FALSE(model.meshes.empty());
    const Mesh& mesh = model.meshes.front();

    struct Attribute {
        GLuint location;
        GLint components;
        std::uintptr_t offset;
    };
    // Offsets follow from tightly packed floats: the normal starts after 3 * 4 = 12 bytes, the uv
    // after 6 * 4 = 24. The stride checked below is 8 * 4 = 32.
    const Attribute attributes[] = {{0, 3, 0}, {1, 3, 12}, {2, 2, 24}};

    // The element buffer binding and the attribute settings are both state of the bound vertex
    // array, so it has to be bound before any of the queries.
    glBindVertexArray(mesh.vertexArray());
    GLint elements = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elements);
    EXPECT_EQ(static_cast<GLuint>(elements), mesh.indexBuffer());
    for (const Attribute& attribute : attributes) {
        SCOPED_TRACE("location " + std::to_string(attribute.location));
        const auto query = [&](GLenum parameter) {
            GLint value = -1;
            glGetVertexAttribiv(attribute.location, parameter, &value);
            return value;
        };
        EXPECT_EQ(query(GL_VERTEX_ATTRIB_ARRAY_ENABLED), GL_TRUE);
        EXPECT_EQ(query(GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING), static_cast<GLint>(mesh.vertexBuffer()));
        EXPECT_EQ(query(GL_VERTEX_ATTRIB_ARRAY_SIZE), attribute.components);
        EXPECT_EQ(query(GL_VERTEX_ATTRIB_ARRAY_TYPE), GL_FLOAT);
        EXPECT_EQ(query(GL_VERTEX_ATTRIB_ARRAY_NORMALIZED), GL_FALSE);
        EXPECT_EQ(query(GL_VERTEX_ATTRIB_ARRAY_STRIDE), 32);
        // With a buffer attached, GL keeps the attribute's byte offset in this pointer. It is
        // converted back to an integer and must not be dereferenced.
        void* offset = nullptr;
        glGetVertexAttribPointerv(attribute.location, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(offset), attribute.offset);
    }
    GLint locationThree = -1;
    glGetVertexAttribiv(3, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &locationThree);
    EXPECT_EQ(locationThree, GL_FALSE) << "location 3 stays free for instance data";
    glBindVertexArray(0);
}

// Writes a scene that OBJ cannot express: nested nodes with a transform, and a
// mesh without normals, texture coordinates or material values. Mesh i's
// first vertex has x = i.
void writeNestedScene(const std::string& file)
{
    aiScene scene;  // owns and frees everything hung on it below
    scene.mNumMeshes = 4;
    scene.mMeshes = new aiMesh*[4];
    // The aiScene destructor frees these with delete and delete[], so each object and array has to
    // come from the matching form of new.
    for (unsigned i = 0; i < 4; ++i) {
        auto* mesh = new aiMesh;
        const float x = static_cast<float>(i);
        mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
        mesh->mNumVertices = 3;
        mesh->mVertices = new aiVector3D[3]{{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}};
        mesh->mNumFaces = 1;
        mesh->mFaces = new aiFace[1];
        mesh->mFaces[0].mNumIndices = 3;
        mesh->mFaces[0].mIndices = new unsigned[3]{0, 1, 2};
        mesh->mMaterialIndex = 0;
        scene.mMeshes[i] = mesh;
    }
    scene.mNumMaterials = 1;
    scene.mMaterials = new aiMaterial* [1] { new aiMaterial };

    // root (mesh 2) -> a (mesh 0, moved by 10 in x) -> a1 (mesh 3); root -> b (mesh 1)
    const auto node = [](const char* name, unsigned mesh) {
        auto* created = new aiNode(name);
        created->mNumMeshes = 1;
        created->mMeshes = new unsigned[1]{mesh};
        return created;
    };
    aiNode* root = node("root", 2);
    aiNode* a = node("a", 0);
    // The arguments are scaling, rotation and position. If import applied this, mesh 0 would start
    // at x = 10 and its child's mesh 3 at x = 13, instead of 0 and 3.
    a->mTransformation = aiMatrix4x4(aiVector3D(1, 1, 1), aiQuaternion(), aiVector3D(10, 0, 0));
    aiNode* aChildren[] = {node("a1", 3)};
    // addChildren copies the pointers and sets each child's parent, so a local array is enough.
    // The nodes themselves then belong to the tree.
    a->addChildren(1, aChildren);
    aiNode* rootChildren[] = {a, node("b", 1)};
    root->addChildren(2, rootChildren);
    scene.mRootNode = root;

    Assimp::Exporter exporter;
    // A failed ASSERT returns from this helper only; the scene is still freed by its destructor.
    ASSERT_EQ(exporter.Export(&scene, "assbin", file), aiReturn_SUCCESS) << exporter.GetErrorString();
}

TEST_F(ModelGL, NodesAreImportedParentFirstDepthFirstWithoutTheirTransforms)
{
    const std::string file = path("nested.assbin");
    writeNestedScene(file);

    std::optional<Model> model;
    EXPECT_EQ(printedBy([&] { model.emplace(file); }), "");

    // Mesh i starts at x = i, so these are mesh numbers in visiting order: root 2, a 0, a1 3, b 1.
    // Going breadth first would give 2, 0, 1, 3.
    const float expectedFirstX[] = {2, 0, 3, 1};
    ASSERT_EQ(model->meshes.size(), std::size(expectedFirstX));
    for (std::size_t m = 0; m < model->meshes.size(); ++m) {
        SCOPED_TRACE("mesh " + std::to_string(m));
        const Mesh& mesh = model->meshes[m];
        ASSERT_EQ(mesh.vertices.size(), 3u);
        EXPECT_EQ(mesh.vertices[0].position, glm::vec3(expectedFirstX[m], 0, 0)) << "node transform applied?";
        // Absent attributes must come out as zeros, not as uninitialised memory, because the whole
        // vertex is uploaded.
        for (const Vertex& vertex : mesh.vertices) {
            EXPECT_EQ(vertex.normal, glm::vec3(0.0f)) << "no normals in the file";
            EXPECT_EQ(vertex.uv, glm::vec2(0.0f)) << "no texture coordinates in the file";
        }
        ASSERT_TRUE(mesh.material);
        EXPECT_EQ(mesh.material->diffuseColor, glm::vec3(0.0f)) << "no diffuse colour: black";
        EXPECT_EQ(mesh.material->opacity, 1.0f) << "no opacity: opaque";
    }
}

// The line and the point stand between the two faces, so an importer that kept their indices would
// shift the second triangle as well as lengthen the list.
TEST_F(ModelGL, PointsAndLinesAreDroppedFromTheTriangleList)
{
    const std::string file = writeFile("mixed.obj", R"(v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
o mixed
f 1 2 3
l 1 4
p 4
f 1 3 4
)");
    const Model model(file);
    ASSERT_EQ(model.meshes.size(), 1u);
    const Mesh& mesh = model.meshes.front();

    // Faces 1 2 3 and 1 3 4 give six corners. Keeping the line and the point would add 2 + 1
    // indices and make it nine.
    const glm::vec3 expectedCorners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    ASSERT_EQ(mesh.indices.size(), std::size(expectedCorners));
    for (std::size_t corner = 0; corner < mesh.indices.size(); ++corner) {
        EXPECT_EQ(mesh.vertices.at(mesh.indices[corner]).position, expectedCorners[corner]) << "corner " << corner;
    }
    EXPECT_EQ(primitivesDrawnBy([&] { model.drawGeometry(); }), 2u);
}

// Material texture lists: what each mesh binds, under which sampler uniform.
struct BoundTexture {
    const char* samplerName;
    // Appended to samplerName to form the uniform: "texture_diffuse" and 2 give texture_diffuse2.
    // Counting starts at 1 for each sampler name within a mesh.
    int number;
    // The path as the .mtl spells it, relative to the model, not the full path on disk.
    const char* sourcePath;
};

struct TextureCase {
    const char* name;
    const char* materials;  // .mtl text for materials "a" (mesh 0) and "b" (mesh 1)
    // In binding order: the position in the list is the texture unit.
    std::vector<BoundTexture> first;
    std::vector<BoundTexture> second;
    // Expected entries in the model's texture cache, which is less than the number of uses when
    // meshes share an image.
    std::size_t loads;
    // Exact output of the import, so a message printed twice for a shared missing image fails too.
    const char* printed;
};

// A cached texture keeps the sampler name of its first load, whatever slot asks for it later. In
// CachedDiffuseIsNumberedAfterTheMeshsOwn, mesh b's other.png takes texture_diffuse1 and
// diffuse.png, asked for through map_Ks, becomes texture_diffuse2. The slot order case lists its
// maps in a different order from the expected units, so file order cannot pass.
const TextureCase textureCases[] = {
    {"SharedDiffuseLoadsOnce",
     "newmtl a\nmap_Kd diffuse.png\nnewmtl b\nmap_Kd diffuse.png\n",
     {{"texture_diffuse", 1, "diffuse.png"}},
     {{"texture_diffuse", 1, "diffuse.png"}},
     1,
     ""},
    {"SpecularUseOfALoadedDiffuseKeepsItsName",
     "newmtl a\nmap_Kd diffuse.png\nnewmtl b\nmap_Ks diffuse.png\n",
     {{"texture_diffuse", 1, "diffuse.png"}},
     {{"texture_diffuse", 1, "diffuse.png"}},
     1,
     ""},
    {"CachedDiffuseIsNumberedAfterTheMeshsOwn",
     "newmtl a\nmap_Kd diffuse.png\nnewmtl b\nmap_Kd other.png\nmap_Ks diffuse.png\n",
     {{"texture_diffuse", 1, "diffuse.png"}},
     {{"texture_diffuse", 1, "other.png"}, {"texture_diffuse", 2, "diffuse.png"}},
     2,
     ""},
    {"SlotsBindInDiffuseSpecularNormalHeightOrder",
     "newmtl a\nmap_Ka ambient.png\nbump bump.png\nmap_Ks specular.png\nmap_Kd maps/detail.png\n"
     "newmtl b\nKd 0.2 0.4 0.6\nd 0.5\n",
     {{"texture_diffuse", 1, "maps/detail.png"},
      {"texture_specular", 1, "specular.png"},
      {"texture_normal", 1, "bump.png"},
      {"texture_height", 1, "ambient.png"}},
     {},
     4,
     ""},
    {"MapBumpIsTheNormalMap",
     "newmtl a\nmap_Bump bump.png\nnewmtl b\n",
     {{"texture_normal", 1, "bump.png"}},
     {},
     1,
     ""},
    {"MissingMapIsStillLoadedOnceAndBound",
     "newmtl a\nmap_Kd maps/missing.png\nnewmtl b\nmap_Kd maps/missing.png\n",
     {{"texture_diffuse", 1, "maps/missing.png"}},
     {{"texture_diffuse", 1, "maps/missing.png"}},
     1,
     "Texture failed to load at path: maps/missing.png\n"},
};

class ModelTextures : public ModelGL, public ::testing::WithParamInterface<TextureCase> {};

// Checks the cache first, then draws each mesh and reads back the uniforms and texture units, so
// that both the stored lists and their effect in GL are covered.
TEST_P(ModelTextures, CacheAndSamplerNumbering)
{
    const TextureCase& c = GetParam();
    // Every image is written for every case, so the only one an import can miss is
    // maps/missing.png.
    for (const char* image :
         {"diffuse.png", "other.png", "specular.png", "bump.png", "ambient.png", "maps/detail.png"}) {
        writePng(image);
    }
    const std::string file = writeTwoObjectModel(c.materials);
    ShaderProgram program = drawProgram();

    std::optional<Model> model;
    EXPECT_EQ(printedBy([&] { model.emplace(file); }), c.printed);
    ASSERT_EQ(model->meshes.size(), 2u);

    ASSERT_EQ(model->loadedTextures.size(), c.loads);
    std::set<GLuint> names;
    for (const Texture& loaded : model->loadedTextures) {
        EXPECT_NE(loaded.id, 0u);
        names.insert(loaded.id);
    }
    EXPECT_EQ(names.size(), c.loads) << "one texture name per loaded file";
    // Gives 0, which is no texture's name, for a path the cache does not hold.
    const auto loadedId = [&](const std::string& sourcePath) {
        for (const Texture& loaded : model->loadedTextures) {
            if (loaded.sourcePath == sourcePath) {
                return loaded.id;
            }
        }
        return GLuint{0};
    };

    const std::vector<BoundTexture>* expectedPerMesh[] = {&c.first, &c.second};
    for (std::size_t m = 0; m < 2; ++m) {
        SCOPED_TRACE("mesh " + std::to_string(m));
        const Mesh& mesh = model->meshes[m];
        const std::vector<BoundTexture>& expected = *expectedPerMesh[m];
        ASSERT_EQ(mesh.textures.size(), expected.size());

        // Must come before each mesh. Both meshes often bind the same texture to unit 0, and
        // without a reset the second could pass on what the first left behind.
        resetDrawState(program);
        mesh.draw(program);

        for (std::size_t unit = 0; unit < expected.size(); ++unit) {
            SCOPED_TRACE("unit " + std::to_string(unit));
            const Texture& texture = mesh.textures[unit];
            EXPECT_EQ(texture.samplerName, expected[unit].samplerName);
            EXPECT_EQ(texture.sourcePath, expected[unit].sourcePath);
            EXPECT_EQ(texture.id, loadedId(texture.sourcePath));
            const std::string sampler = expected[unit].samplerName + std::to_string(expected[unit].number);
            EXPECT_EQ(uniformInt(program, sampler.c_str()), static_cast<GLint>(unit));
            EXPECT_EQ(textureOnUnit(static_cast<GLuint>(unit)), texture.id);
        }
        // Untextured meshes switch the shader to the plain colour with mode 1; any texture at all
        // means 0.
        EXPECT_EQ(uniformInt(program, "material.diffuseMode"), expected.empty() ? 1 : 0);
        // The colour is sent whether or not the mesh has textures, with the opacity as alpha.
        // Floats come back from a uniform unchanged, so exact equality holds.
        EXPECT_EQ(uniformVec4(program, "material.diffuseColor"),
                  glm::vec4(mesh.material->diffuseColor, mesh.material->opacity));
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Materials, ModelTextures, ::testing::ValuesIn(textureCases), testing::CaseName{});

// Compares with the numbers written in the .mtl, where the texture cases compare with the imported
// material. The values were parsed from decimal text, hence the small tolerance.
TEST_F(ModelGL, UntexturedMeshDrawsItsMaterialColour)
{
    const std::string file = writeTwoObjectModel("newmtl a\nKd 0.2 0.4 0.6\nd 0.5\nnewmtl b\n");
    ShaderProgram program = drawProgram();
    const Model model(file);
    ASSERT_FALSE(model.meshes.empty());

    resetDrawState(program);
    model.meshes.front().draw(program);

    EXPECT_EQ(uniformInt(program, "material.diffuseMode"), 1);
    const glm::vec4 colour = uniformVec4(program, "material.diffuseColor");
    EXPECT_FLOAT_EQ(colour.r, 0.2f);
    EXPECT_FLOAT_EQ(colour.g, 0.4f);
    EXPECT_FLOAT_EQ(colour.b, 0.6f);
    EXPECT_FLOAT_EQ(colour.a, 0.5f);
}

struct DrawFormCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*draw)(const Model&, ShaderProgram&);
    GLuint primitives;  // mesh "one" has 1 triangle, mesh "two" 2
};

// The counts tell the forms apart: four instances of the first mesh give 4 * 1 = 4, while
// instancing both meshes would give 4 * 3 = 12. The failed import test runs the same table on an
// empty model.
const DrawFormCase drawFormCases[] = {
    {"DrawAllMeshes", [](const Model& m, ShaderProgram& p) { m.draw(p); }, 3},
    {"DrawInstancedFirstMeshOnly", [](const Model& m, ShaderProgram& p) { m.drawInstanced(p, 4); }, 4},
    {"DrawGeometryAllMeshes", [](const Model& m, ShaderProgram&) { m.drawGeometry(); }, 3},
    {"DrawFirstMeshWithFirstTexture", [](const Model& m, ShaderProgram& p) { m.drawFirstMeshWithFirstTexture(p); }, 1},
};

class ModelDrawForms : public ModelGL, public ::testing::WithParamInterface<DrawFormCase> {};

TEST_P(ModelDrawForms, DrawTheirMeshes)
{
    writePng("diffuse.png");
    const std::string file = writeTwoObjectModel("newmtl a\nmap_Kd diffuse.png\nnewmtl b\nKd 1 1 1\n");
    ShaderProgram program = drawProgram();
    const Model model(file);
    ASSERT_EQ(model.meshes.size(), 2u);

    EXPECT_EQ(primitivesDrawnBy([&] { GetParam().draw(model, program); }), GetParam().primitives);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Forms, ModelDrawForms, ::testing::ValuesIn(drawFormCases), testing::CaseName{});

// The first mesh has two textures here, so binding its whole list would show on unit 1.
TEST_F(ModelGL, FirstMeshWithFirstTextureBindsOnlyThatTexture)
{
    writePng("diffuse.png");
    writePng("specular.png");
    const std::string file = writeTwoObjectModel("newmtl a\nmap_Kd diffuse.png\nmap_Ks specular.png\nnewmtl b\n");
    ShaderProgram program = drawProgram();
    const Model model(file);
    ASSERT_EQ(model.meshes.size(), 2u);
    ASSERT_EQ(model.meshes.front().textures.size(), 2u);

    resetDrawState(program);
    // resetDrawState leaves the colour alone, so it gets its own value that no material has.
    program.uniformVec4("material.diffuseColor", glm::vec4(-1.0f));
    model.drawFirstMeshWithFirstTexture(program);

    EXPECT_EQ(uniformInt(program, "aTexture"), 0);
    EXPECT_EQ(textureOnUnit(0), model.meshes.front().textures[0].id);
    EXPECT_EQ(textureOnUnit(1), 0u) << "the second texture is not bound";
    EXPECT_EQ(uniformInt(program, "texture_diffuse1"), untouchedUnit);
    EXPECT_EQ(uniformInt(program, "material.diffuseMode"), -1) << "no material uniforms";
    EXPECT_EQ(uniformVec4(program, "material.diffuseColor"), glm::vec4(-1.0f)) << "no material uniforms";
}

TEST_F(ModelGL, ReleasesItsTexturesAndBuffersOnceWithItsLastOwner)
{
    writePng("diffuse.png");
    const std::string file = writeTwoObjectModel("newmtl a\nmap_Kd diffuse.png\nnewmtl b\n");
    // Built in place from the path, as a Model cannot be copied in.
    std::optional<Model> first(std::in_place, file);
    ASSERT_EQ(first->loadedTextures.size(), 1u);
    // The names are copied out now, because they are checked after the model that held them is
    // gone.
    const GLuint texture = first->loadedTextures.front().id;
    const GLuint vertexArray = first->meshes.front().vertexArray();
    const GLuint vertexBuffer = first->meshes.front().vertexBuffer();

    // `first` still holds a moved-from Model. Resetting it runs that object's destructor, which
    // must not delete the names now owned by `second`.
    std::optional<Model> second(std::move(*first));
    first.reset();
    EXPECT_TRUE(glIsTexture(texture));
    EXPECT_TRUE(glIsVertexArray(vertexArray));
    EXPECT_TRUE(glIsBuffer(vertexBuffer));

    // Destroys the last owner. GL then no longer knows the names, so the same three checks turn
    // false.
    second.reset();
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_FALSE(glIsVertexArray(vertexArray));
    EXPECT_FALSE(glIsBuffer(vertexBuffer));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

struct DirectoryCase {
    const char* name;
    const char* path;
    const char* directory;
};

// A bare file name comes back whole, neither empty nor as ".". With folders, the last slash itself
// is dropped.
const DirectoryCase directoryCases[] = {
    {"NoSlashIsTheWholePath", "plain.obj", "plain.obj"},
    {"DotSlash", "./plain.obj", "."},
    {"Subfolders", "models/nested/plain.obj", "models/nested"},
};

// Runs from inside the scratch directory, so that paths can be relative.
class ModelDirectory : public ModelGL, public ::testing::WithParamInterface<DirectoryCase> {
protected:
    void SetUp() override
    {
        ModelGL::SetUp();
        // When the base set-up skipped or failed, the working directory is left as it was and
        // `previous` stays empty.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // Has to be read before the change below, as the working directory belongs to the whole
        // process and later tests would inherit it.
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    void TearDown() override
    {
        // Goes back before the base class tears down, the reverse of the order in SetUp.
        if (!previous.empty()) {
            std::filesystem::current_path(previous);
        }
        ModelGL::TearDown();
    }

    // Empty as long as the working directory has not been changed.
    std::filesystem::path previous;
};

TEST_P(ModelDirectory, IsThePathUpToItsLastSlash)
{
    writeFile(GetParam().path, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    const Model model(GetParam().path);
    EXPECT_EQ(model.meshes.size(), 1u);
    EXPECT_EQ(model.directory, GetParam().directory);
}

INSTANTIATE_TEST_SUITE_P(Paths, ModelDirectory, ::testing::ValuesIn(directoryCases), testing::CaseName{});

struct FailedImportCase {
    const char* name;
    const char* file;
    const char* content;  // null: the file does not exist
};

const FailedImportCase failedImportCases[] = {
    {"MissingFile", "absent.obj", nullptr},
    {"UnknownFormat", "notes.xyz", "not a model\n"},
    {"EmptyObj", "empty.obj", ""},
};

class ModelFailedImport : public ModelGL, public ::testing::WithParamInterface<FailedImportCase> {};

// A failed import does not throw: the constructor prints the message and leaves an empty model
// that can still be drawn.
TEST_P(ModelFailedImport, PrintsAssimpsMessageAndDrawsNothing)
{
    const FailedImportCase& c = GetParam();
    const std::string file = c.content != nullptr ? writeFile(c.file, c.content) : path(c.file);
    // Assimp's own wording for this file is asked for here, so the test does not depend on the
    // library's phrasing. GetErrorString points into the importer, so the text is copied before
    // the importer goes out of scope.
    std::string assimpMessage;
    {
        Assimp::Importer reference;
        EXPECT_EQ(reference.ReadFile(file, aiProcess_Triangulate | aiProcess_FlipUVs | aiProcess_CalcTangentSpace),
                  nullptr);
        assimpMessage = reference.GetErrorString();
    }
    // An empty message would reduce the comparison below to the fixed prefix.
    ASSERT_FALSE(assimpMessage.empty());
    ShaderProgram program = drawProgram();

    std::optional<Model> model;
    EXPECT_EQ(printedBy([&] { model.emplace(file); }), "ERROR::ASSIMP:: " + assimpMessage + "\n");
    EXPECT_TRUE(model->meshes.empty());
    EXPECT_TRUE(model->loadedTextures.empty());
    EXPECT_EQ(model->directory, "");

    // Includes the two forms that use only the first mesh, which have to cope with there being
    // none.
    for (const DrawFormCase& form : drawFormCases) {
        EXPECT_EQ(primitivesDrawnBy([&] { form.draw(*model, program); }), 0u) << form.name;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Files, ModelFailedImport, ::testing::ValuesIn(failedImportCases), testing::CaseName{});

}  // namespace
}  // namespace velmora
