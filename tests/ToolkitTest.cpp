// The generators' toolkit where a fault would spoil every asset at once:
// quantising colours (clamping, the dither's spread), PNG files in their own
// channel count, OBJ models as assimp reads them back (material groups,
// opacity, shared vertices), and type setting (measuring matches drawing,
// glyphs clipped at the mask's edges, UTF-8), how alike two pictures look
// (SSIM), and the rules of the files the user names as an off-line tool's
// output.
#include "common/Image.h"
#include "common/Mesh.h"
#include "common/Model.h"
#include "common/ObjWriter.h"
#include "common/OutputFile.h"
#include "common/Similarity.h"
#include "common/Text.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace velmora::tools;

// Gives each test an empty folder of its own. The process id and the test's name are both in the
// path, so tests running in parallel processes do not delete each other's files.
class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("velmora-toolkit-" + std::to_string(::getpid()) + "-" + info->name());
        // Clears what an earlier run that ended before TearDown may have left under a reused
        // process id; removing a path that does not exist is no error.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
};

// A missing file and an empty one both read as an empty string, so callers that care about the
// difference must check for existence themselves.
std::string readText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ImageQuantising, ClampsAndRoundsEachChannel)
{
    Image image(1, 1, 4);
    // One value for each outcome: below the range, a half step (0.5 * 255 = 127.5), above the
    // range, and a value that lands on a whole step (0.2 * 255 = 51).
    image.set(0, 0, glm::vec4(-0.5f, 0.5f, 1.7f, 0.2f));
    const std::uint8_t* p = image.at(0, 0);
    EXPECT_EQ(p[0], 0) << "below 0 clamps, it does not wrap";
    EXPECT_EQ(p[1], 128) << "127.5 rounds up";
    EXPECT_EQ(p[2], 255) << "above 1 clamps, it does not wrap";
    EXPECT_EQ(p[3], 51);
}

TEST(ImageQuantising, DitherSpreadsAFlatColourOverNeighbouringStepsWithTheRightMean)
{
    // 0.3 is 76.5 steps: plain rounding gives 77 everywhere, a dither gives
    // 76s and 77s (and a few 75s and 78s) averaging 76.5.
    constexpr int size = 64;
    // a and b share seed 5 to show that the dither is repeatable; other uses seed 6 to show that
    // the seed matters.
    Image a(size, size), b(size, size), other(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            a.setDithered(x, y, glm::vec3(0.3f), 5u);
            b.setDithered(x, y, glm::vec3(0.3f), 5u);
            other.setDithered(x, y, glm::vec3(0.3f), 6u);
        }
    double sum = 0.0;
    std::set<int> values;
    bool differs = false;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (int c = 0; c < 3; ++c) {
                const int v = a.at(x, y)[c];
                // The tolerance admits exactly the whole steps 75 to 78. Plain rounding would pass
                // this check with 77 everywhere, and is caught by the mean and the count of values
                // below.
                EXPECT_NEAR(v, 76.5, 1.5) << "at " << x << "," << y;
                EXPECT_EQ(v, b.at(x, y)[c]) << "the same seed gives the same bytes";
                // One differing channel anywhere is enough; most values may well agree, since both
                // seeds choose among the same few steps.
                differs = differs || v != other.at(x, y)[c];
                sum += v;
                values.insert(v);
            }
    // The mean is taken over 64 * 64 * 3 = 12288 values, enough to hold it within 0.1 of a step. A
    // flat 77 would miss by 0.5.
    EXPECT_NEAR(sum / (size * size * 3), 76.5, 0.1);
    EXPECT_GE(values.size(), 2u);
    EXPECT_TRUE(differs) << "another seed gives another pattern";
}

TEST_F(ToolkitTest, PngKeepsItsChannelCountAndRowsAndCreatesItsFolders)
{
    for (const int channels : {3, 4}) {
        // The fill gives each byte of the picture its own value: channels add at most 3, columns
        // step by 10 and rows by 40, so the largest is 40 + 20 + 3 = 63. Any swap of rows, columns
        // or channels therefore changes the comparison.
        Image image(3, 2, channels);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                for (int c = 0; c < channels; ++c)
                    image.at(x, y)[c] = static_cast<std::uint8_t>(40 * y + 10 * x + c);
        // Neither folder exists on the first pass, so writePng has to create both levels; on the
        // second it has to accept that they are there.
        const std::filesystem::path file = dir / "deeper" / "folders" / ("image" + std::to_string(channels) + ".png");
        writePng(image, file);

        int width = 0, height = 0, stored = 0;
        // The last argument, 0, asks stb for the file's own channel count; a fixed number would
        // convert the pixels and hide a wrong format. The memory belongs to stb, so
        // stbi_image_free is the deleter.
        std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(file.string().c_str(), &width, &height, &stored, 0),
                                                         stbi_image_free);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(width, 3);
        EXPECT_EQ(height, 2);
        EXPECT_EQ(stored, channels);
        // Comparing one run of bytes relies on the image storing its rows without padding, as
        // stb's result does.
        EXPECT_TRUE(std::equal(image.data(), image.data() + 3 * 2 * channels, pixels.get()))
            << "the top row is stored first";
    }
}

TEST_F(ToolkitTest, PngThatCannotBeWrittenThrowsWithItsPath)
{
    // A plain file standing where a folder is needed makes the write fail for any account, even
    // one that ignores file permissions.
    std::ofstream(dir / "plain-file") << "x";
    const std::filesystem::path file = dir / "plain-file" / "image.png";
    try {
        writePng(Image(2, 2), file);
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("image.png"), std::string::npos) << error.what();
    }
}

// A unit square in two material groups (sharing two corners), one material
// translucent and textured, plus a group that never gets a triangle.
Model twoMaterialSquare()
{
    // Six vertices stand on four positions, so the writer has something to share, and each group
    // holds one triangle.
    Model model;
    model.folder = "Square";
    model.baseName = "square";
    Mesh& mesh = model.mesh;
    const glm::vec3 up(0.0f, 0.0f, 1.0f);
    // Replaced by the next useMaterial before any triangle is added, which leaves the group empty.
    // It has no entry in the materials either.
    mesh.useMaterial("unused");
    mesh.useMaterial("glass");
    const auto a = mesh.addVertex({{0, 0, 0}, up, {0, 0}});
    const auto b = mesh.addVertex({{1, 0, 0}, up, {1, 0}});
    // The normal is three units long on purpose: the test that reads the model back expects the
    // writer to bring it to length 1.
    const auto c = mesh.addVertex({{1, 1, 0}, up * 3.0f, {1, 1}});
    mesh.addTriangle(a, b, c);
    mesh.useMaterial("stone");
    // Separate vertices at the same places: the file shares them.
    const auto a2 = mesh.addVertex({{0, 0, 0}, up, {0, 0}});
    const auto c2 = mesh.addVertex({{1, 1, 0}, up, {1, 1}});
    const auto d = mesh.addVertex({{0, 1, 0}, up, {0, 1}});
    // In the order given, a2, d, c2 runs clockwise seen from +Z, so the call has to turn the
    // triangle round to face up. The glass triangle is already counter-clockwise and goes in with
    // plain addTriangle.
    mesh.addTriangleFacing(a2, d, c2, up);

    Material glass;
    glass.name = "glass";
    glass.diffuse = glm::vec3(0.2f, 0.4f, 0.8f);
    glass.opacity = 0.25f;
    glass.diffuseMap = "glass.png";
    Material stone;
    stone.name = "stone";
    stone.ambient = glm::vec3(1.0f);
    model.materials = {glass, stone};
    // The name must match glass.diffuseMap, which is how the material refers to the picture.
    model.textures.push_back({"glass.png", Image(4, 4)});
    return model;
}

// What an output path holds after a tool's file is written there, by the
// rules the capture and the stills share: refused before anything is written
// (so no render is wasted), the path keeping what it held, no temporary left.
TEST_F(ToolkitTest, AnOutputReplacesOnlyTheUsersOwnFileAndOnlyWhenAllowed)
{
    enum class Before { Nothing, UsersFile, Folder, FileTheRunReads, LinkToUsersFile };
    const std::filesystem::path folder = dir / "out";
    std::filesystem::create_directories(folder);
    // Any name the folder takes is a name the output may have.
    const std::string longestName(static_cast<std::size_t>(::pathconf(folder.c_str(), _PC_NAME_MAX)), 'v');
    // The file name comes last with a default, so a row that leaves it out gets video.mp4; only
    // the row for the longest name sets its own.
    const struct {
        const char* name;
        Before before;
        bool overwrite;
        const char* refusal;  // null: written
        std::string file = "video.mp4";
    } cases[] = {
        {"a new file", Before::Nothing, false, nullptr},
        {"a name of the folder's longest", Before::Nothing, false, nullptr, longestName},
        {"the user's file", Before::UsersFile, false, "it exists (give --overwrite to replace it)"},
        {"the user's file with leave", Before::UsersFile, true, nullptr},
        {"a folder", Before::Folder, true, "it is a folder, which is never replaced"},
        {"a file the run reads", Before::FileTheRunReads, true, "a file this run reads, which is never replaced"},
        {"a link to the user's file", Before::LinkToUsersFile, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so the listing at the end shows only what this
        // case made.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::filesystem::path output = folder / c.file;
        const std::filesystem::path usersFile = folder / "users.mp4";
        std::vector<FileIdentity> readFiles;
        switch (c.before) {
        case Before::Nothing: break;
        case Before::UsersFile: std::ofstream(output) << "old"; break;
        case Before::Folder: std::filesystem::create_directory(output); break;
        case Before::FileTheRunReads:
            std::ofstream(output) << "old";
            // The file must already be on disk here, because its identity is taken from it.
            // Overwriting is allowed in this row, so only the match with readFiles can cause the
            // refusal.
            readFiles = identitiesUnder({output});
            break;
        case Before::LinkToUsersFile:
            std::ofstream(usersFile) << "old";
            std::filesystem::create_symlink(usersFile, output);
            break;
        }
        std::string refusal;
        try {
            // The object lives inside the try block, so its destructor has run before the folder
            // is listed below, whether publish succeeded or one of the calls threw. Any exception
            // other than OutputError escapes and fails the test.
            OutputFile file(output, c.overwrite, readFiles);
            file.write("new", 3);
            file.publish();
        } catch (const OutputError& error) {
            refusal = error.what();
        }
        if (c.refusal == nullptr) {
            EXPECT_EQ(refusal, "");
            EXPECT_EQ(readText(output), "new");
        } else {
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
            // A folder cannot be read as text, so it is only checked for still being a folder; the
            // other refused cases must still hold "old".
            EXPECT_TRUE(c.before == Before::Folder ? std::filesystem::is_directory(output) : readText(output) == "old")
                << "the path keeps what it held";
        }
        if (c.before == Before::LinkToUsersFile) {
            EXPECT_TRUE(std::filesystem::is_symlink(output)) << "the user's link stays a link";
            EXPECT_EQ(readText(usersFile), "new");
        }
        std::set<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            left.insert(entry.path().filename().string());
        }
        // A link leaves two entries, itself and its target; any other case leaves one, which for
        // the folder case is the folder itself.
        const std::set<std::string> expected = c.before == Before::LinkToUsersFile
                                                   ? std::set<std::string>{"users.mp4", c.file}
                                                   : std::set<std::string>{c.file};
        EXPECT_EQ(left, expected) << "no temporary left";
    }
}

TEST_F(ToolkitTest, ObjModelReadsBackAsOneMeshPerMaterialWithItsOpacityAndTexture)
{
    writeModel(twoMaterialSquare(), dir, "toolkit-test");
    const std::filesystem::path folder = dir / "Square";
    ASSERT_TRUE(std::filesystem::exists(folder / "glass.png"));

    const std::string obj = readText(folder / "square.obj");
    EXPECT_EQ(obj.rfind("# Velmora square: generated by toolkit-test\n", 0), 0u);
    std::istringstream lines(obj);
    int positions = 0;
    for (std::string line; std::getline(lines, line);)
        positions += line.rfind("v ", 0) == 0 ? 1 : 0;
    // The prefix "v " with its space leaves out the "vn" and "vt" lines. The model's six vertices
    // have only four different positions.
    EXPECT_EQ(positions, 4) << "identical positions are written once";
    EXPECT_EQ(obj.find("usemtl unused"), std::string::npos) << "an empty group writes nothing";

    Assimp::Importer importer;
    // The importer owns the scene and frees it when destroyed, so it has to outlive all the checks
    // below.
    const aiScene* scene =
        importer.ReadFile((folder / "square.obj").string(), aiProcess_Triangulate | aiProcess_FlipUVs);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    // One mesh for glass and one for stone; the group without triangles must not turn into a
    // third.
    ASSERT_EQ(scene->mNumMeshes, 2u);
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh& mesh = *scene->mMeshes[m];
        ASSERT_EQ(mesh.mNumFaces, 1u);
        for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
            EXPECT_NEAR(mesh.mNormals[v].z, 1.0f, 1e-6f) << "normals are written at unit length";
            EXPECT_NEAR(mesh.mVertices[v].z, 0.0f, 1e-6f);
        }
        const aiMaterial& material = *scene->mMaterials[mesh.mMaterialIndex];
        aiString name;
        material.Get(AI_MATKEY_NAME, name);
        // Starts at 0, which neither material expects: Get leaves the variable alone when the
        // property is missing, so an opacity that was not written fails below.
        float opacity = 0.0f;
        material.Get(AI_MATKEY_OPACITY, opacity);
        aiString texture;
        const bool textured = material.GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS;
        // Meshes are told apart by material name, so the test does not depend on the order in
        // which assimp returns them.
        if (std::string(name.C_Str()) == "glass") {
            EXPECT_FLOAT_EQ(opacity, 0.25f);
            ASSERT_TRUE(textured);
            EXPECT_STREQ(texture.C_Str(), "glass.png");
            aiColor3D diffuse;
            material.Get(AI_MATKEY_COLOR_DIFFUSE, diffuse);
            EXPECT_FLOAT_EQ(diffuse.b, 0.8f);
        } else {
            EXPECT_STREQ(name.C_Str(), "stone");
            EXPECT_FLOAT_EQ(opacity, 1.0f);
            EXPECT_FALSE(textured);
        }
    }
    // Both triangles face +Z: counter-clockwise seen from above.
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh& mesh = *scene->mMeshes[m];
        const aiFace& face = mesh.mFaces[0];
        const aiVector3D e1 = mesh.mVertices[face.mIndices[1]] - mesh.mVertices[face.mIndices[0]];
        const aiVector3D e2 = mesh.mVertices[face.mIndices[2]] - mesh.mVertices[face.mIndices[0]];
        // The z part of the cross product of two edges is positive for a counter-clockwise
        // triangle. For the glass corners (0,0), (1,0), (1,1) it is 1 * 1 - 0 * 1 = 1; the stone
        // triangle in the order it was given would have -1.
        EXPECT_GT(e1.x * e2.y - e1.y * e2.x, 0.0f) << "mesh " << m;
    }
}

TEST_F(ToolkitTest, ObjModelThatCannotBeWrittenThrows)
{
    // The model's folder is called "Square", so this file takes the very name writeModel needs for
    // it.
    std::ofstream(dir / "Square") << "a file where the folder should be";
    EXPECT_THROW(writeModel(twoMaterialSquare(), dir, "toolkit-test"), std::exception);
}

TEST(Utf8, DecodesTheCreditsPunctuationAndStopsAtACutSequence)
{
    // Sequences of one, three and two bytes. In the middle one the lead byte e2 gives 2, and 80
    // and 94 give 0 and 0x14, six bits each: 0x2000 + 0x14 = 0x2014.
    EXPECT_EQ(decodeUtf8("A\xe2\x80\x94\xc2\xb7"), (std::vector<int>{'A', 0x2014, 0xb7}));
    // Four bytes, for a code point above 0xffff that would not fit in 16 bits.
    EXPECT_EQ(decodeUtf8("\xf0\x9f\x8e\xb5"), (std::vector<int>{0x1f3b5}));
    // The lead byte announces three bytes but only two are there. The value of the second code
    // point is left open; only the count and the intact 'A' are fixed.
    const std::vector<int> cut = decodeUtf8("A\xe2\x80");
    ASSERT_EQ(cut.size(), 2u) << "a sequence cut short gives one code point and no read past the end";
    EXPECT_EQ(cut[0], 'A');
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        try {
            font = std::make_unique<Font>(fontFolder() / "DejaVuSans.ttf");
        } catch (const std::exception& error) {
            // Without the font the text tests are skipped, not failed. A skip in SetUp also keeps
            // the test body from running, so the bodies can use font without checking for null.
            GTEST_SKIP() << error.what();
        }
    }

    std::unique_ptr<Font> font;
};

TEST_F(TextTest, DrawingCoversWhatMeasuringSaysAndNothingElse)
{
    const TextLine line{{{font.get(), "Velmora"}}, 32.0f};
    // Without a mask nothing is drawn and only the width comes back, which must equal what the
    // drawing call below returns from another starting point.
    const float width = setText(line, 0.0f, 0.0f, nullptr);
    ASSERT_GT(width, 64.0f);

    Coverage mask(256, 64);
    const float left = 20.0f;
    const float baseline = 48.0f;
    EXPECT_FLOAT_EQ(setText(line, left, baseline, &mask), width);
    // The bounds start inside out, so an empty mask leaves inkRight - inkLeft at -1 - 256 = -257
    // and fails the check on the ink's width.
    int inkLeft = mask.width(), inkRight = -1, inkTop = mask.height(), inkBottom = -1;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            const float c = mask.get(x, y);
            ASSERT_GE(c, 0.0f);
            ASSERT_LE(c, 1.0f);
            if (c > 0.0f) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
        }
    // Two pixels of slack at each side allow for edges that fall between pixels and for glyphs
    // that reach slightly past their advance.
    EXPECT_GE(inkLeft, static_cast<int>(left) - 2);
    EXPECT_LE(inkRight, static_cast<int>(left + width) + 2);
    EXPECT_GT(inkRight - inkLeft, static_cast<int>(width * 0.8f));
    EXPECT_LE(inkBottom, static_cast<int>(baseline) + 1) << "no descender in \"Velmora\"";
    // Text of size 32 on baseline 48 may not reach above row 16.
    EXPECT_GE(inkTop, static_cast<int>(baseline - 32.0f));
}

TEST_F(TextTest, GlyphsPastTheMasksEdgesAreClipped)
{
    const TextLine line{{{font.get(), "WWWWWWWW"}}, 40.0f};
    Coverage mask(60, 20);
    setText(line, -30.0f, 10.0f, &mask);  // off the left, the right and the top
    float ink = 0.0f;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            ink += mask.get(x, y);
    // Clipping must still leave the visible part: a line dropped whole because it starts outside
    // the mask would give no ink.
    EXPECT_GT(ink, 0.0f);
    // Reading just outside the columns 0 to 59 gives 0, so callers may sample past an edge.
    EXPECT_EQ(mask.get(-1, 0), 0.0f);
    EXPECT_EQ(mask.get(60, 0), 0.0f);
}

TEST(Font, AMissingFileThrowsWithItsPath)
{
    try {
        Font font("/nonexistent/NoSuchFont.ttf");
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("NoSuchFont.ttf"), std::string::npos) << error.what();
    }
}

// A picture with structure at several scales: a gradient, a checkerboard and
// a diagonal stripe.
velmora::tools::Image structuredPicture()
{
    velmora::tools::Image image(64, 48);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Squares of 4 x 4 pixels: at (4, 0) the sum is 1, which adds 90, and at (4, 4) it is
            // 2, which adds nothing.
            const int checker = ((x / 4 + y / 4) % 2) * 90;
            // A band 3 pixels wide repeating every 16 along each row: at (10, 8), 18 % 16 = 2 adds
            // 60.
            const int stripe = (x + y) % 16 < 3 ? 60 : 0;
            for (int c = 0; c < 3; ++c) {
                image.at(x, y)[c] = static_cast<std::uint8_t>(40 + x * 2 + checker + stripe - c * 10);
            }
        }
    }
    return image;
}

// Each pixel of the picture changed by `change(x, y, channel, value, picture)`.
template <class Change>
velmora::tools::Image changed(const velmora::tools::Image& source, Change change)
{
    // Only the copy is written, while change also receives the untouched source. A change that
    // reads neighbouring pixels, as the half-size one does, therefore does not see values already
    // altered.
    velmora::tools::Image image = source;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            for (int c = 0; c < 3; ++c) {
                image.at(x, y)[c] =
                    static_cast<std::uint8_t>(std::clamp(change(x, y, c, image.at(x, y)[c], source), 0, 255));
            }
        }
    }
    return image;
}

TEST(StructuralSimilarity, RanksChangesAsAViewerWould)
{
    using velmora::tools::Image;
    using velmora::tools::structuralSimilarity;
    const Image picture = structuredPicture();
    const Image brighter = changed(picture, [](int, int, int, int v, const Image&) { return v + 12; });
    // Drawn at half the size and scaled back up: every 2 x 2 block one value.
    const Image halfSize = changed(
        picture, [](int x, int y, int c, int, const Image& s) { return static_cast<int>(s.at(x & ~1, y & ~1)[c]); });
    // Noise from a fixed formula, so each run gets the same picture. The remainder less 4 lies
    // between -4 and 4, so a pixel moves by at most 48: at (1, 0), (7 - 4) * 12 = 36.
    const Image noisy =
        changed(picture, [](int x, int y, int, int v, const Image&) { return v + ((x * 7 + y * 13) % 9 - 4) * 12; });
    const Image inverted = changed(picture, [](int, int, int, int v, const Image&) { return 255 - v; });

    EXPECT_DOUBLE_EQ(structuralSimilarity(picture, picture), 1.0);
    const double similarBrighter = structuralSimilarity(picture, brighter);
    const double similarHalf = structuralSimilarity(picture, halfSize);
    const double similarNoisy = structuralSimilarity(picture, noisy);
    const double similarInverted = structuralSimilarity(picture, inverted);
    // An even shift changes the local means but hardly the variation around them, so the score
    // stays close to 1 without reaching it.
    EXPECT_GT(similarBrighter, 0.95);
    EXPECT_LT(similarBrighter, 1.0);
    EXPECT_LT(similarHalf, similarBrighter);
    EXPECT_GT(similarHalf, 0.5);
    EXPECT_LT(similarNoisy, similarHalf);
    // Inverting makes each pixel vary against the original, so the covariance in the measure turns
    // negative and takes the score below 0.
    EXPECT_LT(similarInverted, 0.0);
    // Swapping the two pictures must not change the score.
    EXPECT_DOUBLE_EQ(structuralSimilarity(noisy, picture), similarNoisy);
}

TEST(StructuralSimilarity, RefusesPicturesItCannotCompare)
{
    using velmora::tools::Image;
    using velmora::tools::structuralSimilarity;
    // Both pictures have the same number of pixels, so comparing only the totals would let this
    // pair through.
    EXPECT_THROW(structuralSimilarity(Image(64, 48), Image(48, 64)), std::invalid_argument);
    // The sizes match here, so the refusal has to come from the width of 7 alone.
    EXPECT_THROW(structuralSimilarity(Image(7, 48), Image(7, 48)), std::invalid_argument);
    EXPECT_THROW(structuralSimilarity(Image(64, 48, 1), Image(64, 48, 1)), std::invalid_argument);
}

}  // namespace
