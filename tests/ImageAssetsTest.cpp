// The images and models written by velmora-assetgen, checked the way the game
// uses them: the twelve sky faces as OpenGL cube maps (RGB, square, one size,
// faces that meet without seams under the cube-map convention, up being up),
// the credits card as an RGBA overlay (transparent around opaque type), the
// force-field wall and the void as assimp loads them (triangulated, UVs
// flipped): the wall's exact extent, opacity and UV mapping, the void's single
// double-sided mesh and its texture.
#include "CaseName.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using velmora::testing::CaseName;
using velmora::testing::PrintTo;

const std::filesystem::path assets = VELMORA_ASSETS_DIR;

// A decoded PNG in its own channel count, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<unsigned char> pixels;

    // Pixels are stored row by row with their channels interleaved: in a 4-wide RGB picture, (1,
    // 2) channel 0 is at (2 * 4 + 1) * 3 = 27. Coordinates are not checked. Returning int lets
    // callers subtract two values without wrapping.
    int at(int x, int y, int channel) const
    {
        return pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                          static_cast<std::size_t>(channels) +
                      static_cast<std::size_t>(channel)];
    }
};

Picture loadPicture(const std::filesystem::path& file)
{
    Picture picture;
    // The final 0 asks stb_image to keep the file's own channel count, so the tests can check it.
    // On failure the pixels stay empty, which is how callers recognise a missing or unreadable
    // file.
    unsigned char* data = stbi_load(file.string().c_str(), &picture.width, &picture.height, &picture.channels, 0);
    if (data == nullptr)
        return picture;
    picture.pixels.assign(data, data + static_cast<std::size_t>(picture.width) *
                                           static_cast<std::size_t>(picture.height) *
                                           static_cast<std::size_t>(picture.channels));
    // stb_image owns its buffer, so it is freed once the bytes have been copied.
    stbi_image_free(data);
    return picture;
}

// --- Sky faces -------------------------------------------------------------

// Face i is GL_TEXTURE_CUBE_MAP_POSITIVE_X + i.
constexpr std::array<const char*, 6> faceNames = {"right1", "left2", "top3", "bottom4", "front5", "back6"};

struct Direction {
    double x, y, z;
};

// The direction OpenGL samples at face coordinates s (left to right) and t
// (top to bottom of the stored image), both in [-1, 1].
Direction faceDirection(int face, double s, double t)
{
    // The result is not normalised: the face's own axis stays at 1 or -1. With s or t beyond that,
    // another axis becomes the largest and lookUp() lands on the neighbouring face. Face 4 at s =
    // 1.25, t = 0 gives (1.25, 0, 1), which lookUp() turns into face 0 at s = -1 / 1.25 = -0.8, t
    // = 0.
    switch (face) {
    case 0: return {1, -t, -s};
    case 1: return {-1, -t, s};
    case 2: return {s, 1, t};
    case 3: return {s, -1, -t};
    case 4: return {s, -t, 1};
    default: return {-s, -t, -1};
    }
}

// OpenGL's face selection: the major axis picks the face, the other two
// components divided by it give s and t.
struct FacePoint {
    int face;
    double s, t;
};

// Undoes faceDirection() for points inside a face. Ties between axes go to x, then y, then z. The
// direction must not be zero, because the largest component is the divisor.
FacePoint lookUp(Direction d)
{
    const double ax = std::abs(d.x), ay = std::abs(d.y), az = std::abs(d.z);
    if (ax >= ay && ax >= az)
        return d.x > 0 ? FacePoint{0, -d.z / ax, -d.y / ax} : FacePoint{1, d.z / ax, -d.y / ax};
    if (ay >= az)
        return d.y > 0 ? FacePoint{2, d.x / ay, d.z / ay} : FacePoint{3, d.x / ay, -d.z / ay};
    return d.z > 0 ? FacePoint{4, d.x / az, -d.y / az} : FacePoint{5, -d.x / az, -d.y / az};
}

struct Sky {
    std::string folder;
    std::string prefix;
    std::array<Picture, 6> faces;
};

// Builds names such as Skybox/Nebula/nebula_right1.png, in cube-map face order. A face that fails
// to load is left empty without a report, so each test has to check the faces itself.
Sky loadSky(const std::string& folder, const std::string& prefix)
{
    Sky sky{folder, prefix, {}};
    for (std::size_t i = 0; i < faceNames.size(); ++i)
        sky.faces[i] = loadPicture(assets / "Skybox" / folder / (prefix + "_" + faceNames[i] + ".png"));
    return sky;
}

// Mean absolute difference of the first three channels, on the 0 to 255 scale; alpha is ignored.
// For example, (10, 20, 30) against (13, 20, 24) gives (3 + 0 + 6) / 3 = 3. Both pictures need at
// least three channels.
double colourDistance(const Picture& a, int ax, int ay, const Picture& b, int bx, int by)
{
    double sum = 0.0;
    for (int c = 0; c < 3; ++c)
        sum += std::abs(a.at(ax, ay, c) - b.at(bx, by, c));
    return sum / 3.0;
}

// Mean difference between every border pixel and the pixel just across the
// border, found through the cube-map convention (so possibly on another face).
double meanSeamDifference(const Sky& sky)
{
    // The size of face 0 is used to index all six, so the caller must first make sure they are
    // square and equally large.
    const int size = sky.faces[0].width;
    // Gives the centre of a pixel in [-1, 1]: at size 256, pixel 0 is at 1/256 - 1 and pixel 255
    // at 1 - 1/256.
    auto coordinate = [size](int pixel) { return (2.0 * pixel + 1.0) / size - 1.0; };
    // The inverse of coordinate(). The clamp is for a value of exactly 1, which would otherwise
    // give index size, one past the last pixel.
    auto pixelOf = [size](double st) {
        return std::clamp(static_cast<int>(std::floor((st + 1.0) * 0.5 * size)), 0, size - 1);
    };
    const double beyond = 1.0 + 1.0 / size;  // the centre of the next pixel past the border
    double sum = 0.0;
    int count = 0;
    for (int face = 0; face < 6; ++face)
        for (int i = 0; i < size; ++i) {
            // Left, right, top and bottom, in the same order as in `inside`: entry e of one is the
            // pixel just across the border from entry e of the other.
            const std::array<std::array<double, 2>, 4> outside = {
                {{-beyond, coordinate(i)}, {beyond, coordinate(i)}, {coordinate(i), -beyond}, {coordinate(i), beyond}}};
            const std::array<std::array<int, 2>, 4> inside = {{{0, i}, {size - 1, i}, {i, 0}, {i, size - 1}}};
            for (std::size_t e = 0; e < 4; ++e) {
                const FacePoint across = lookUp(faceDirection(face, outside[e][0], outside[e][1]));
                // The outside coordinate has magnitude 1 + 1/size, more than the face's own axis
                // (1) and the position along the edge (at most 1 - 1/size), so the lookup must
                // leave the face. At size 256 it comes back as 256/257 or its negative, which
                // pixelOf() maps to column or row 255 or 0, the neighbour's border.
                EXPECT_NE(across.face, face);
                sum += colourDistance(sky.faces[static_cast<std::size_t>(face)], inside[e][0], inside[e][1],
                                      sky.faces[static_cast<std::size_t>(across.face)], pixelOf(across.s),
                                      pixelOf(across.t));
                ++count;
            }
        }
    return sum / count;
}

// Mean difference between horizontally neighbouring pixels inside the faces:
// how much the picture changes from one pixel to the next anyway.
double meanNeighbourDifference(const Sky& sky)
{
    double sum = 0.0;
    int count = 0;
    for (const Picture& face : sky.faces)
        for (int y = 0; y < face.height; y += 7)
            for (int x = 0; x + 1 < face.width; ++x) {
                sum += colourDistance(face, x, y, face, x + 1, y);
                ++count;
            }
    return sum / count;
}

struct SkyCase {
    const char* name;
    const char* folder;
    const char* prefix;
};

// Holds no shared state; each test loads the six faces of its sky again.
class SkyFaces : public ::testing::TestWithParam<SkyCase> {};

TEST_P(SkyFaces, AreSquareRgbAndTheSameSize)
{
    const Sky sky = loadSky(GetParam().folder, GetParam().prefix);
    for (std::size_t i = 0; i < sky.faces.size(); ++i) {
        SCOPED_TRACE(faceNames[i]);
        const Picture& face = sky.faces[i];
        // Fatal, so that a missing file is reported as such and not as a wrong size or channel
        // count.
        ASSERT_FALSE(face.pixels.empty()) << "missing or unreadable";
        EXPECT_EQ(face.channels, 3);
        EXPECT_EQ(face.width, face.height);
        EXPECT_EQ(face.width, sky.faces[0].width);
        EXPECT_GE(face.width, 256);
    }
}

TEST_P(SkyFaces, MeetWithoutSeams)
{
    const Sky sky = loadSky(GetParam().folder, GetParam().prefix);
    // Has to stop the test before the seam is measured, since meanSeamDifference() would index a
    // smaller face out of range.
    for (const Picture& face : sky.faces)
        ASSERT_TRUE(face.channels == 3 && face.width == sky.faces[0].width && face.height == face.width);
    const double seam = meanSeamDifference(sky);
    const double neighbour = meanNeighbourDifference(sky);
    // Across a seam the picture should change about as little as between
    // any two neighbouring pixels; a turned or mirrored face changes it a lot.
    EXPECT_LT(seam, 1.5 * neighbour + 1.0) << "neighbouring pixels differ by " << neighbour << " on average";
}

TEST_P(SkyFaces, AreNotFlat)
{
    const Sky sky = loadSky(GetParam().folder, GetParam().prefix);
    for (std::size_t i = 0; i < sky.faces.size(); ++i) {
        const Picture& face = sky.faces[i];
        // minmax_element returns the end iterator for an empty range, which must not be
        // dereferenced below.
        ASSERT_FALSE(face.pixels.empty());
        const auto [low, high] = std::minmax_element(face.pixels.begin(), face.pixels.end());
        EXPECT_GT(*high - *low, 20) << faceNames[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Skies, SkyFaces,
                         ::testing::Values(SkyCase{"Bluesky", "Bluesky", "bluesky"},
                                           SkyCase{"Nebula", "Nebula", "nebula"}),
                         CaseName());

// Blueness (blue minus red) of a band of rows, averaged.
double blueness(const Picture& face, int firstRow, int rows)
{
    // Grey and white count as 0 and reddish pixels as negative, so the result lies between -255
    // and 255. A pixel of (100, 150, 230) adds 130. The band must hold at least one row and stay
    // inside the picture.
    double sum = 0.0;
    for (int y = firstRow; y < firstRow + rows; ++y)
        for (int x = 0; x < face.width; ++x)
            sum += face.at(x, y, 2) - face.at(x, y, 0);
    return sum / (rows * face.width);
}

TEST(BlueSky, IsBlueOverheadAndPaleBelow)
{
    const Sky sky = loadSky("Bluesky", "bluesky");
    for (const Picture& face : sky.faces)
        ASSERT_FALSE(face.pixels.empty());
    const int size = sky.faces[0].width;
    // +Y is the zenith: bluer than the nadir.
    EXPECT_GT(blueness(sky.faces[2], 0, size), blueness(sky.faces[3], 0, size) + 30.0);
    // On the four side faces the top rows (up) are sky, the bottom rows haze:
    // a face stored upside down would swap them.
    for (const int side : {0, 1, 4, 5}) {
        const Picture& face = sky.faces[static_cast<std::size_t>(side)];
        // Compares the top and bottom eighths: at size 256, rows 0 to 31 against rows 224 to 255.
        // The margin of 30 keeps a nearly uniform face from passing.
        EXPECT_GT(blueness(face, 0, size / 8), blueness(face, size - size / 8, size / 8) + 30.0)
            << faceNames[static_cast<std::size_t>(side)];
    }
}

// --- Credits -----------------------------------------------------------------

TEST(Credits, IsTransparentAroundOpaqueWhiteType)
{
    const Picture card = loadPicture(assets / "textures" / "credit_.png");
    ASSERT_FALSE(card.pixels.empty()) << "missing or unreadable";
    EXPECT_EQ(card.channels, 4);
    EXPECT_EQ(card.width, card.height);
    // Subtracting 1 flips the lowest set bit and those below it, so the AND is 0 only when a
    // single bit was set: 1024 & 1023 is 0, but 768 & 767 is 512.
    EXPECT_EQ(card.width & (card.width - 1), 0) << "size should be a power of two";
    // Repeats the check above as a fatal one: without an alpha channel, reading channel 3 would
    // fetch a byte of the next pixel.
    ASSERT_EQ(card.channels, 4);

    const int patch = 24;
    // Visits the four corner squares of 24 x 24 pixels, which must be fully transparent, not
    // merely faint.
    for (const int cornerX : {0, card.width - patch})
        for (const int cornerY : {0, card.height - patch})
            for (int y = cornerY; y < cornerY + patch; ++y)
                for (int x = cornerX; x < cornerX + patch; ++x)
                    ASSERT_EQ(card.at(x, y, 3), 0) << "corner pixel " << x << ", " << y;

    // The two counts differ on purpose: `covered` takes any pixel with some alpha, soft edges
    // included, while `opaqueWhite` takes only full alpha with all three colours above 240.
    int opaqueWhite = 0, covered = 0;
    for (int y = 0; y < card.height; ++y)
        for (int x = 0; x < card.width; ++x) {
            if (card.at(x, y, 3) > 0)
                ++covered;
            if (card.at(x, y, 3) == 255 && card.at(x, y, 0) > 240 && card.at(x, y, 1) > 240 && card.at(x, y, 2) > 240)
                ++opaqueWhite;
        }
    // A double, so that the ratio below is not an integer division, which would give 0 for any
    // partly covered card.
    const double total = static_cast<double>(card.width) * card.height;
    EXPECT_GT(opaqueWhite, 2000) << "no solid white type";
    EXPECT_LT(covered / total, 0.5) << "the card should mostly show the picture behind it";
}

// --- Models -------------------------------------------------------------------

struct LoadedModel {
    std::filesystem::path file;
    // The importer owns the scene and frees it when destroyed, so the two travel together. Being
    // on the heap, it stays put when a LoadedModel is moved, and `scene` remains valid.
    std::unique_ptr<Assimp::Importer> importer = std::make_unique<Assimp::Importer>();
    const aiScene* scene = nullptr;
};

LoadedModel loadModel(const std::string& relative)
{
    LoadedModel model;
    model.file = assets / relative;
    // FlipUVs replaces v with 1 - v, so v = 0 is the top of the texture, matching the
    // top-row-first pictures. On failure ReadFile returns null, which the tests check before using
    // the scene.
    model.scene = model.importer->ReadFile(model.file.string(), aiProcess_Triangulate | aiProcess_FlipUVs);
    return model;
}

// Starts inside out, so the first vertex sets both corners. The upper one needs lowest(), because
// min() for a float is the smallest positive value and would hide negative coordinates.
struct Bounds {
    aiVector3D low{std::numeric_limits<float>::max()};
    aiVector3D high{std::numeric_limits<float>::lowest()};
};

Bounds boundsOf(const aiMesh& mesh)
{
    Bounds bounds;
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
        const aiVector3D& p = mesh.mVertices[v];
        bounds.low = aiVector3D(std::min(bounds.low.x, p.x), std::min(bounds.low.y, p.y), std::min(bounds.low.z, p.z));
        bounds.high =
            aiVector3D(std::max(bounds.high.x, p.x), std::max(bounds.high.y, p.y), std::max(bounds.high.z, p.z));
    }
    return bounds;
}

// The normal a triangle's winding gives (counter-clockwise = front).
aiVector3D windingNormal(const aiMesh& mesh, const aiFace& face)
{
    const aiVector3D& a = mesh.mVertices[face.mIndices[0]];
    const aiVector3D& b = mesh.mVertices[face.mIndices[1]];
    const aiVector3D& c = mesh.mVertices[face.mIndices[2]];
    // In assimp `^` is the cross product: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1). The length is
    // twice the triangle's area, so a degenerate triangle yields zero and fails the strict
    // comparisons in the tests.
    return (b - a) ^ (c - a);
}

// Resolves the material's texture name against the model's own folder. An empty path means the
// material names no diffuse texture; a non-empty one says nothing about whether the file exists.
std::filesystem::path diffuseTexture(const LoadedModel& model, const aiMesh& mesh)
{
    const aiMaterial& material = *model.scene->mMaterials[mesh.mMaterialIndex];
    aiString path;
    if (material.GetTexture(aiTextureType_DIFFUSE, 0, &path) != AI_SUCCESS)
        return {};
    return model.file.parent_path() / path.C_Str();
}

TEST(Forcefield, IsOneFiftyByFiftyWallFacingPlusZ)
{
    const LoadedModel model = loadModel("Forcefield/forcefield.obj");
    ASSERT_NE(model.scene, nullptr) << model.importer->GetErrorString();
    ASSERT_EQ(model.scene->mNumMeshes, 1u);
    const aiMesh& mesh = *model.scene->mMeshes[0];

    const Bounds bounds = boundsOf(mesh);
    EXPECT_FLOAT_EQ(bounds.low.x, -25.0f);
    EXPECT_FLOAT_EQ(bounds.high.x, 25.0f);
    EXPECT_FLOAT_EQ(bounds.low.y, -25.0f);
    EXPECT_FLOAT_EQ(bounds.high.y, 25.0f);
    EXPECT_FLOAT_EQ(bounds.low.z, 0.0f);
    EXPECT_FLOAT_EQ(bounds.high.z, 0.0f);

    ASSERT_TRUE(mesh.HasNormals());
    // A plain rectangle would be two triangles, so more than two means the wall has vertices
    // between its corners.
    ASSERT_GT(mesh.mNumFaces, 2u) << "the wall should be subdivided";
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        // Checked first because windingNormal() reads three indices.
        ASSERT_EQ(face.mNumIndices, 3u);
        ASSERT_GT(windingNormal(mesh, face).z, 0.0f) << "triangle " << f << " is not counter-clockwise from +Z";
        for (unsigned k = 0; k < 3; ++k)
            ASSERT_FLOAT_EQ(mesh.mNormals[face.mIndices[k]].z, 1.0f);
    }
}

TEST(Forcefield, MapsTheTextureTopDownAcrossTheWall)
{
    const LoadedModel model = loadModel("Forcefield/forcefield.obj");
    ASSERT_NE(model.scene, nullptr) << model.importer->GetErrorString();
    ASSERT_EQ(model.scene->mNumMeshes, 1u);
    const aiMesh& mesh = *model.scene->mMeshes[0];
    ASSERT_TRUE(mesh.HasTextureCoords(0));
    int topLeftCorners = 0;
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
        const aiVector3D& p = mesh.mVertices[v];
        const aiVector3D& uv = mesh.mTextureCoords[0][v];
        // The 50-unit wall maps linearly onto [0, 1], with v growing downwards: a vertex at (0,
        // 12.5) must have u = 25 / 50 = 0.5 and v = 12.5 / 50 = 0.25.
        ASSERT_NEAR(uv.x, (p.x + 25.0f) / 50.0f, 1e-5f) << "vertex " << v;
        ASSERT_NEAR(uv.y, (25.0f - p.y) / 50.0f, 1e-5f) << "vertex " << v;
        // Exact comparison works because 25 is exactly representable as a float. The counter makes
        // the test fail if no vertex sits in that corner.
        if (p.x == -25.0f && p.y == 25.0f) {
            EXPECT_NEAR(uv.x, 0.0f, 1e-6f);
            EXPECT_NEAR(uv.y, 0.0f, 1e-6f);
            ++topLeftCorners;
        }
    }
    EXPECT_GT(topLeftCorners, 0);
}

TEST(Forcefield, IsTranslucentAndItsTextureExists)
{
    const LoadedModel model = loadModel("Forcefield/forcefield.obj");
    ASSERT_NE(model.scene, nullptr) << model.importer->GetErrorString();
    ASSERT_EQ(model.scene->mNumMeshes, 1u);
    const aiMaterial& material = *model.scene->mMaterials[model.scene->mMeshes[0]->mMaterialIndex];
    float opacity = 1.0f;
    ASSERT_EQ(material.Get(AI_MATKEY_OPACITY, opacity), AI_SUCCESS);
    EXPECT_FLOAT_EQ(opacity, 0.25f);
    aiColor3D diffuse;
    ASSERT_EQ(material.Get(AI_MATKEY_COLOR_DIFFUSE, diffuse), AI_SUCCESS);
    EXPECT_GT(diffuse.b, diffuse.r) << "the wall should be tinted cyan";

    const std::filesystem::path texture = diffuseTexture(model, *model.scene->mMeshes[0]);
    // The wall may do without a texture, but one that its material names has to exist and decode.
    if (!texture.empty()) {
        const Picture picture = loadPicture(texture);
        ASSERT_FALSE(picture.pixels.empty()) << texture;
        EXPECT_GE(picture.channels, 3);
    }
}

TEST(Void, IsOneDoubleSidedBowlUnderTheFloor)
{
    const LoadedModel model = loadModel("Void/void.obj");
    ASSERT_NE(model.scene, nullptr) << model.importer->GetErrorString();
    ASSERT_EQ(model.scene->mNumMeshes, 1u);
    const aiMesh& mesh = *model.scene->mMeshes[0];

    const Bounds bounds = boundsOf(mesh);
    EXPECT_NEAR(bounds.high.y, 0.0f, 1e-4f) << "the rim should be at the model's origin";
    EXPECT_NEAR(bounds.low.y, -24.0f, 0.05f);
    // The farthest reach from the origin along x or z in either direction; the low sides are
    // negated to make them distances. Together with the next check it must lie between 23 and
    // 24.001.
    EXPECT_LE(std::max({-bounds.low.x, bounds.high.x, -bounds.low.z, bounds.high.z}), 24.0f + 1e-3f);
    EXPECT_GE(std::max({-bounds.low.x, bounds.high.x, -bounds.low.z, bounds.high.z}), 23.0f);

    // Every triangle's winding agrees with its normals, and as many face the
    // centre as face away from it.
    ASSERT_TRUE(mesh.HasNormals());
    int inward = 0, outward = 0;
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        ASSERT_EQ(face.mNumIndices, 3u);
        const aiVector3D winding = windingNormal(mesh, face);
        // The bowl is centred on the origin, so the centroid doubles as the direction away from
        // the centre. At the bottom, around (0, -24, 0), a downward winding has a positive dot
        // product and counts as outward; an upward one counts as inward.
        const aiVector3D centroid =
            (mesh.mVertices[face.mIndices[0]] + mesh.mVertices[face.mIndices[1]] + mesh.mVertices[face.mIndices[2]]) /
            3.0f;
        // Between two vectors, `*` is assimp's dot product; a positive value means winding and
        // stored normal point to the same side.
        ASSERT_GT(winding * mesh.mNormals[face.mIndices[0]], 0.0f) << "triangle " << f;
        (winding * centroid > 0.0f ? outward : inward) += 1;
    }
    // Without this, a mesh with no triangles would pass the equality below as 0 == 0.
    EXPECT_GT(inward, 0);
    EXPECT_EQ(inward, outward);
}

TEST(Void, HasAVortexTextureThatWrapsAround)
{
    const LoadedModel model = loadModel("Void/void.obj");
    ASSERT_NE(model.scene, nullptr) << model.importer->GetErrorString();
    ASSERT_EQ(model.scene->mNumMeshes, 1u);
    const std::filesystem::path texture = diffuseTexture(model, *model.scene->mMeshes[0]);
    // Unlike the wall, the void must name a texture.
    ASSERT_FALSE(texture.empty()) << "no map_Kd";
    ASSERT_TRUE(std::filesystem::exists(texture)) << texture;
    const Picture picture = loadPicture(texture);
    ASSERT_FALSE(picture.pixels.empty()) << texture;
    EXPECT_GE(picture.channels, 3);
    EXPECT_EQ(picture.width, 2 * picture.height);

    // The left and right columns meet on the bowl: they should agree about as
    // well as two neighbouring columns do.
    double seam = 0.0, neighbour = 0.0;
    // Both values are sums over the rows, not averages, so the slack in the check below is
    // multiplied by the height. Per row, if neighbours differ by 3 on average, the seam must stay
    // below 2 * 3 + 2 = 8.
    for (int y = 0; y < picture.height; ++y) {
        seam += colourDistance(picture, picture.width - 1, y, picture, 0, y);
        neighbour += colourDistance(picture, picture.width / 2, y, picture, picture.width / 2 + 1, y);
    }
    EXPECT_LT(seam, 2.0 * neighbour + 2.0 * picture.height);
}

}  // namespace
