// The generated models as the game loads them (assimp, triangulated, UVs
// flipped), checked for what the game relies on: the brick's exact size and
// single mesh for instancing, the unit ball, the paddle standing on its
// origin, a map whose floor top is y = -25 with nothing of it in the arena
// above and nothing near the camera's flight, front faces wound
// counter-clockwise, a diffuse colour on every material and every texture
// file present.
#include "CaseName.h"
#include "camera/AutomaticCamera.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using velmora::testing::CaseName;
using velmora::testing::PrintTo;

const std::filesystem::path models = VELMORA_MODELS_DIR;

constexpr float arenaHalf = 25.0f;
constexpr float floorY = -25.0f;

// A scene with the importer that owns it.
struct LoadedModel {
    std::filesystem::path file;
    std::unique_ptr<Assimp::Importer> importer = std::make_unique<Assimp::Importer>();
    const aiScene* scene = nullptr;
};

LoadedModel load(const std::string& relative)
{
    LoadedModel model;
    model.file = models / relative;
    model.scene = model.importer->ReadFile(model.file.string(), aiProcess_Triangulate | aiProcess_FlipUVs);
    return model;
}

glm::vec3 toGlm(const aiVector3D& v)
{
    return {v.x, v.y, v.z};
}

struct Bounds {
    glm::vec3 low{std::numeric_limits<float>::max()};
    glm::vec3 high{std::numeric_limits<float>::lowest()};
};

Bounds boundsOf(const aiScene& scene)
{
    Bounds bounds;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const aiMesh& mesh = *scene.mMeshes[m];
        for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
            bounds.low = glm::min(bounds.low, toGlm(mesh.mVertices[v]));
            bounds.high = glm::max(bounds.high, toGlm(mesh.mVertices[v]));
        }
    }
    return bounds;
}

template <class Visit>
void forEachTriangle(const aiScene& scene, Visit visit)
{
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const aiMesh& mesh = *scene.mMeshes[m];
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            if (face.mNumIndices != 3)
                continue;
            visit(mesh, face.mIndices);
        }
    }
}

// Clips a triangle to the open box above the floor inside the walls, shrunk
// by a hair so surfaces lying on its boundary (the floor itself) stay out.
// Anything left over is inside the volume the game keeps free.
bool entersArena(const std::vector<glm::vec3>& triangle)
{
    constexpr float hair = 1e-3f;
    struct Plane {
        glm::vec3 normal;
        float offset;  // kept: dot(normal, p) >= offset
    };
    const Plane planes[] = {{{1, 0, 0}, -arenaHalf + hair},
                            {{-1, 0, 0}, -arenaHalf + hair},
                            {{0, 0, 1}, -arenaHalf + hair},
                            {{0, 0, -1}, -arenaHalf + hair},
                            {{0, 1, 0}, floorY + hair}};
    std::vector<glm::vec3> polygon = triangle;
    for (const Plane& plane : planes) {
        std::vector<glm::vec3> kept;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const glm::vec3 a = polygon[i];
            const glm::vec3 b = polygon[(i + 1) % polygon.size()];
            const float da = glm::dot(plane.normal, a) - plane.offset;
            const float db = glm::dot(plane.normal, b) - plane.offset;
            if (da >= 0.0f)
                kept.push_back(a);
            if ((da >= 0.0f) != (db >= 0.0f))
                kept.push_back(a + (b - a) * (da / (da - db)));
        }
        polygon = std::move(kept);
        if (polygon.empty())
            return false;
    }
    return true;
}

// Height of the highest surface of the scene straight above or below (x, z).
float topSurfaceAt(const aiScene& scene, float x, float z)
{
    float top = std::numeric_limits<float>::lowest();
    forEachTriangle(scene, [&](const aiMesh& mesh, const unsigned* index) {
        const glm::vec3 a = toGlm(mesh.mVertices[index[0]]);
        const glm::vec3 b = toGlm(mesh.mVertices[index[1]]);
        const glm::vec3 c = toGlm(mesh.mVertices[index[2]]);
        const float area = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
        if (std::abs(area) < 1e-9f)
            return;
        const float wb = ((x - a.x) * (c.z - a.z) - (c.x - a.x) * (z - a.z)) / area;
        const float wc = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / area;
        const float wa = 1.0f - wb - wc;
        if (wa >= 0.0f && wb >= 0.0f && wc >= 0.0f)
            top = std::max(top, wa * a.y + wb * b.y + wc * c.y);
    });
    return top;
}

// ------------------------------------------------------------- per model

TEST(ModelAssets, BrickIsOneMeshFiveByTwoAndAHalfByFive)
{
    const LoadedModel brick = load("Brick/brick.obj");
    ASSERT_NE(brick.scene, nullptr) << brick.importer->GetErrorString();
    EXPECT_EQ(brick.scene->mNumMeshes, 1u);
    const Bounds bounds = boundsOf(*brick.scene);
    const glm::vec3 half{2.5f, 1.25f, 2.5f};
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(bounds.low[axis], -half[axis], 1e-5f) << "axis " << axis;
        EXPECT_NEAR(bounds.high[axis], half[axis], 1e-5f) << "axis " << axis;
    }
}

TEST(ModelAssets, BallIsOneMeshOnTheUnitSphere)
{
    const LoadedModel ball = load("Ball/ball.obj");
    ASSERT_NE(ball.scene, nullptr) << ball.importer->GetErrorString();
    ASSERT_EQ(ball.scene->mNumMeshes, 1u);
    const aiMesh& mesh = *ball.scene->mMeshes[0];
    ASSERT_GT(mesh.mNumVertices, 0u);
    for (unsigned v = 0; v < mesh.mNumVertices; ++v)
        ASSERT_NEAR(glm::length(toGlm(mesh.mVertices[v])), 1.0f, 1e-4f) << "vertex " << v;
}

TEST(ModelAssets, PaddleIsOneMeshStandingOnItsOrigin)
{
    const LoadedModel pad = load("Pad/pad.obj");
    ASSERT_NE(pad.scene, nullptr) << pad.importer->GetErrorString();
    EXPECT_EQ(pad.scene->mNumMeshes, 1u);
    const Bounds bounds = boundsOf(*pad.scene);
    EXPECT_NEAR(bounds.low.y, 0.0f, 1e-5f);
    EXPECT_GT(bounds.high.y, 0.0f);
    // The origin is the middle of the bottom face.
    EXPECT_NEAR(bounds.low.x + bounds.high.x, 0.0f, 1e-4f);
    EXPECT_NEAR(bounds.low.z + bounds.high.z, 0.0f, 1e-4f);
}

TEST(ModelAssets, MapFloorTopIsAtMinus25AcrossTheArena)
{
    const LoadedModel map = load("Map/simple_gumdrop_lowpoly.obj");
    ASSERT_NE(map.scene, nullptr) << map.importer->GetErrorString();
    for (float x = -24.5f; x <= 24.5f; x += 3.5f)
        for (float z = -24.5f; z <= 24.5f; z += 3.5f)
            EXPECT_NEAR(topSurfaceAt(*map.scene, x, z), floorY, 1e-4f) << "at x " << x << ", z " << z;
}

TEST(ModelAssets, MapLeavesTheArenaAboveTheFloorEmpty)
{
    const LoadedModel map = load("Map/simple_gumdrop_lowpoly.obj");
    ASSERT_NE(map.scene, nullptr) << map.importer->GetErrorString();
    std::size_t intruders = 0;
    forEachTriangle(*map.scene, [&](const aiMesh& mesh, const unsigned* index) {
        const std::vector<glm::vec3> triangle{toGlm(mesh.mVertices[index[0]]), toGlm(mesh.mVertices[index[1]]),
                                              toGlm(mesh.mVertices[index[2]])};
        if (entersArena(triangle))
            ++intruders;
    });
    EXPECT_EQ(intruders, 0u);
}

// ---------------------------------------------------- clear of the flight

using Corners = std::array<glm::vec3, 3>;

// The point of triangle t nearest to p (Ericson, Real-Time Collision
// Detection, 5.1.5): by the region of the triangle's plane p projects into.
glm::vec3 nearestOnTriangle(glm::vec3 p, const Corners& t)
{
    const glm::vec3 ab = t[1] - t[0], ac = t[2] - t[0], ap = p - t[0];
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return t[0];
    const glm::vec3 bp = p - t[1];
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
        return t[1];
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return t[0] + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - t[2];
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
        return t[2];
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return t[0] + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f)
        return t[1] + (t[2] - t[1]) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denominator = 1.0f / (va + vb + vc);
    return t[0] + ab * (vb * denominator) + ac * (vc * denominator);
}

// The map's triangles sorted into square columns across the ground, each
// column holding every triangle that comes within `reach` of it sideways, so
// a flight point is only checked against its neighbourhood.
class TriangleColumns {
public:
    TriangleColumns(const aiScene& scene, float reach)
    {
        const Bounds bounds = boundsOf(scene);
        origin_ = {bounds.low.x - reach, bounds.low.z - reach};
        const float extent = std::max(bounds.high.x - bounds.low.x, bounds.high.z - bounds.low.z);
        columns_ = static_cast<int>(std::ceil(extent / width)) + 2;
        cells_.resize(static_cast<std::size_t>(columns_ * columns_));
        forEachTriangle(scene, [&](const aiMesh& mesh, const unsigned* index) {
            const Corners t{toGlm(mesh.mVertices[index[0]]), toGlm(mesh.mVertices[index[1]]),
                            toGlm(mesh.mVertices[index[2]])};
            const glm::vec3 low = glm::min(glm::min(t[0], t[1]), t[2]) - reach;
            const glm::vec3 high = glm::max(glm::max(t[0], t[1]), t[2]) + reach;
            for (int j = column(low.z, origin_.y); j <= column(high.z, origin_.y); ++j)
                for (int i = column(low.x, origin_.x); i <= column(high.x, origin_.x); ++i)
                    cells_[static_cast<std::size_t>(j * columns_ + i)].push_back(t);
            ++count_;
        });
    }

    std::size_t count() const { return count_; }

    // The triangles within reach of p sideways (none off the map).
    const std::vector<Corners>& near(glm::vec3 p) const
    {
        const int i = column(p.x, origin_.x), j = column(p.z, origin_.y);
        const bool inside = p.x >= origin_.x && p.z >= origin_.y && i < columns_ && j < columns_;
        return inside ? cells_[static_cast<std::size_t>(j * columns_ + i)] : none_;
    }

private:
    static constexpr float width = 10.0f;
    static int column(float coordinate, float origin)
    {
        return static_cast<int>(std::floor((coordinate - origin) / width));
    }

    glm::vec2 origin_;
    int columns_ = 0;
    std::size_t count_ = 0;
    std::vector<std::vector<Corners>> cells_;
    std::vector<Corners> none_;
};

std::string describe(const velmora::FlightPoint& point)
{
    std::ostringstream text;
    text << "song position " << point.time << " (" << point.position.x << ", " << point.position.y << ", "
         << point.position.z << ")";
    return text.str();
}

// The scripted camera skims low over the landscape, which is shaped around
// its moves. The flight is sampled every few units even in the fastest shot,
// at other spline parameters than the generator's, so between its samples too.
class MapAroundTheFlight : public ::testing::Test {
protected:
    static constexpr float clearance = 2.0f;

    static void SetUpTestSuite()
    {
        map_ = new LoadedModel(load("Map/simple_gumdrop_lowpoly.obj"));
        if (map_->scene != nullptr)
            columns_ = new TriangleColumns(*map_->scene, clearance);
    }
    static void TearDownTestSuite()
    {
        delete columns_;
        delete map_;
        columns_ = nullptr;
        map_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(map_->scene, nullptr) << map_->importer->GetErrorString();
        ASSERT_GT(columns_->count(), 0u);
        ASSERT_FALSE(flight_.empty());
    }

    static inline LoadedModel* map_ = nullptr;
    static inline TriangleColumns* columns_ = nullptr;
    const std::vector<velmora::FlightPoint> flight_ = velmora::flightTrack(50);
};

TEST_F(MapAroundTheFlight, NoTriangleComesNearTheCamera)
{
    struct Shot {
        int near = 0;
        float closest = std::numeric_limits<float>::max();
        velmora::FlightPoint where{};
    };
    std::vector<Shot> shots(velmora::flightTable.size());
    for (const velmora::FlightPoint& point : flight_) {
        Shot& shot = shots.at(static_cast<std::size_t>(point.shot));
        float closest = std::numeric_limits<float>::max();
        for (const Corners& t : columns_->near(point.position))
            closest = std::min(closest, glm::length(nearestOnTriangle(point.position, t) - point.position));
        if (closest < clearance)
            ++shot.near;
        if (closest < shot.closest)
            shot = {shot.near, closest, point};
    }
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const Shot& shot = shots[i];
        EXPECT_EQ(shot.near, 0) << "shot " << i << ": the map comes " << shot.closest << " from the camera at "
                                << describe(shot.where);
    }
}

// The ground is single-sided: from below it is not drawn at all. Looking
// straight up from the camera, every closed piece of candy above is entered
// through a face turned down and left through one turned up; the ground, the
// candy sunk into it and the curb are only left. More faces turned up than
// down above the camera puts it under the ground or inside candy.
TEST_F(MapAroundTheFlight, CameraNeverGoesUnderTheGround)
{
    struct Shot {
        int under = 0;
        velmora::FlightPoint first{};
    };
    std::vector<Shot> shots(velmora::flightTable.size());
    for (const velmora::FlightPoint& point : flight_) {
        const glm::vec3 p = point.position;
        int leftUpwards = 0;
        for (const Corners& t : columns_->near(p)) {
            const glm::vec3 a = t[0], b = t[1], c = t[2];
            const float area = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
            if (std::abs(area) < 1e-9f)
                continue;  // stands on edge: the ray runs along it
            const float wb = ((p.x - a.x) * (c.z - a.z) - (c.x - a.x) * (p.z - a.z)) / area;
            const float wc = ((b.x - a.x) * (p.z - a.z) - (p.x - a.x) * (b.z - a.z)) / area;
            const float wa = 1.0f - wb - wc;
            if (wa < 0.0f || wb < 0.0f || wc < 0.0f || wa * a.y + wb * b.y + wc * c.y <= p.y)
                continue;
            // The front face's normal has y = -area.
            leftUpwards += area < 0.0f ? 1 : -1;
        }
        Shot& shot = shots.at(static_cast<std::size_t>(point.shot));
        if (leftUpwards > 0 && shot.under++ == 0)
            shot.first = point;
    }
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const Shot& shot = shots[i];
        EXPECT_EQ(shot.under, 0) << "shot " << i << ": under the ground, first at " << describe(shot.first);
    }
}

// ------------------------------------------------------------ every model

struct ModelCase {
    const char* name;
    const char* file;
};

const ModelCase modelCases[] = {
    {"Map", "Map/simple_gumdrop_lowpoly.obj"},
    {"Brick", "Brick/brick.obj"},
    {"Ball", "Ball/ball.obj"},
    {"Pad", "Pad/pad.obj"},
};

class EveryModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P(EveryModel, EveryMaterialHasADiffuseColour)
{
    const LoadedModel model = load(GetParam().file);
    ASSERT_NE(model.scene, nullptr) << model.importer->GetErrorString();
    for (unsigned m = 0; m < model.scene->mNumMaterials; ++m) {
        const aiMaterial& material = *model.scene->mMaterials[m];
        aiColor3D diffuse;
        EXPECT_EQ(material.Get(AI_MATKEY_COLOR_DIFFUSE, diffuse), AI_SUCCESS)
            << "material " << material.GetName().C_Str();
    }
}

TEST_P(EveryModel, EveryReferencedTextureExists)
{
    const LoadedModel model = load(GetParam().file);
    ASSERT_NE(model.scene, nullptr) << model.importer->GetErrorString();
    for (unsigned m = 0; m < model.scene->mNumMaterials; ++m) {
        const aiMaterial& material = *model.scene->mMaterials[m];
        for (int type = aiTextureType_NONE + 1; type <= aiTextureType_UNKNOWN; ++type) {
            const auto textureType = static_cast<aiTextureType>(type);
            for (unsigned i = 0; i < material.GetTextureCount(textureType); ++i) {
                aiString path;
                ASSERT_EQ(material.GetTexture(textureType, i, &path), AI_SUCCESS);
                const std::filesystem::path file = model.file.parent_path() / path.C_Str();
                EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
            }
        }
    }
}

// Back faces are culled: every triangle must turn its front (counter-
// clockwise) side the way its normals point.
TEST_P(EveryModel, TrianglesFaceTheirNormals)
{
    const LoadedModel model = load(GetParam().file);
    ASSERT_NE(model.scene, nullptr) << model.importer->GetErrorString();
    std::size_t backwards = 0;
    forEachTriangle(*model.scene, [&](const aiMesh& mesh, const unsigned* index) {
        ASSERT_TRUE(mesh.HasNormals());
        const glm::vec3 a = toGlm(mesh.mVertices[index[0]]);
        const glm::vec3 face = glm::cross(toGlm(mesh.mVertices[index[1]]) - a, toGlm(mesh.mVertices[index[2]]) - a);
        const glm::vec3 normals =
            toGlm(mesh.mNormals[index[0]]) + toGlm(mesh.mNormals[index[1]]) + toGlm(mesh.mNormals[index[2]]);
        if (glm::dot(face, normals) <= 0.0f)
            ++backwards;
    });
    EXPECT_EQ(backwards, 0u);
}

INSTANTIATE_TEST_SUITE_P(ModelAssets, EveryModel, ::testing::ValuesIn(modelCases), CaseName{});

}  // namespace
