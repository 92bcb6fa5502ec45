// The image loader on a real context: the texture format chosen for each
// channel count, the pixels as stored in the file, the sampling state, and the
// message for files that do not load.
#include "CaseName.h"
#include "GlContext.h"
#include "render/GlHandle.h"
#include "render/Texture.h"

#include <stb_image_write.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

using testing::GlTest;
using testing::printedBy;
using testing::PrintTo;

// Odd width: rows of 1-, 2- and 3-channel images are not 4-byte aligned.
constexpr int imageWidth = 5;
// With a width of 5 and a height of 3 the mip levels are 5 x 3, 2 x 1 and 1 x 1, so level 2 is the
// last.
constexpr int imageHeight = 3;

enum class Encoding { Png, Jpeg };

// `format` serves twice: as the internal format expected of level 0, and as the format in which
// the pixels are read back.
struct FormatCase {
    const char* name;
    int channels;
    Encoding encoding;
    GLenum format;
};

const FormatCase formatCases[] = {
    {"GreyPngIsRed", 1, Encoding::Png, GL_RED},   {"GreyAlphaPngIsRg", 2, Encoding::Png, GL_RG},
    {"RgbPngIsRgb", 3, Encoding::Png, GL_RGB},    {"RgbJpegIsRgb", 3, Encoding::Jpeg, GL_RGB},
    {"RgbaPngIsRgba", 4, Encoding::Png, GL_RGBA},
};

// Every byte different along rows, columns and channels, so a flipped or
// skewed upload shows.
std::vector<unsigned char> testPixels(int channels)
{
    // The sums stay within a byte and the rows' ranges do not overlap: with four channels row 0
    // holds 20 to 65, row 1 70 to 115 and row 2 120 to 165.
    std::vector<unsigned char> pixels;
    for (int y = 0; y < imageHeight; ++y) {
        for (int x = 0; x < imageWidth; ++x) {
            for (int c = 0; c < channels; ++c) {
                pixels.push_back(static_cast<unsigned char>(20 + 50 * y + 9 * x + 3 * c));
            }
        }
    }
    return pixels;
}

// Asks about whatever texture is bound to GL_TEXTURE_2D, as does `textureParameter`. Both
// therefore depend on the loader leaving its texture bound, which the test checks before calling
// them.
GLint levelParameter(GLint level, GLenum parameter)
{
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, parameter, &value);
    return value;
}

GLint textureParameter(GLenum parameter)
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
    return value;
}

class TextureFormat : public GlTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(TextureFormat, LoadsAsStoredWithMipmapsAndRepeat)
{
    const FormatCase& c = GetParam();
    const std::vector<unsigned char> pixels = testPixels(c.channels);
    // The stb writers open the file but do not create its folder, so `maps` has to exist first.
    std::filesystem::create_directories(dir / "maps");
    const std::string file = c.encoding == Encoding::Png ? "maps/image.png" : "maps/image.jpg";
    const std::string full = path(file);
    // Both writers return 0 on failure. The PNG writer takes the row stride in bytes, here tightly
    // packed; the JPEG writer takes a quality instead, set to its highest.
    const int written =
        c.encoding == Encoding::Png
            ? stbi_write_png(full.c_str(), imageWidth, imageHeight, c.channels, pixels.data(), imageWidth * c.channels)
            : stbi_write_jpg(full.c_str(), imageWidth, imageHeight, c.channels, pixels.data(), 100);
    ASSERT_NE(written, 0);

    // Declared outside the lambda so that the texture is still there to inspect once the printed
    // text has been collected.
    GlTexture owner;
    const std::string printed = printedBy([&] { owner = loadTextureFile(file.c_str(), dir.string()); });
    const GLuint name = owner.id();

    // A load that succeeds prints nothing.
    EXPECT_EQ(printed, "");
    ASSERT_NE(name, 0u);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), name);

    EXPECT_EQ(levelParameter(0, GL_TEXTURE_INTERNAL_FORMAT), static_cast<GLint>(c.format));
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_WIDTH), imageWidth);
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_HEIGHT), imageHeight);
    // Halving and rounding down takes the width from 5 to 2 to 1. Without mipmaps level 2 would
    // have no width.
    EXPECT_EQ(levelParameter(2, GL_TEXTURE_WIDTH), 1) << "the mip chain reaches 1 x 1";
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);

    if (c.encoding == Encoding::Png) {  // JPEG is lossy: no byte comparison
        std::vector<unsigned char> stored(pixels.size());
        // Rows are packed to 4 bytes by default: a 15-byte RGB row would be padded to 16, shifting
        // later rows and running past the end of `stored`. The default is put back afterwards
        // because it is context state.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, c.format, GL_UNSIGNED_BYTE, stored.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        EXPECT_EQ(stored, pixels) << "level 0 holds the file's rows, top row first";
    }
    // GL errors stay recorded until they are read, so this one check covers the load and the
    // queries above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Channels, TextureFormat, ::testing::ValuesIn(formatCases), testing::CaseName{});

// `file` is relative to the test's folder and is also the exact text expected in the message.
struct FailureCase {
    const char* name;
    const char* file;
    const char* content;  // null: the file does not exist
};

// The three rows fail at different points: there is no file to open, the content is no image
// format, or a valid PNG signature is followed by no image data.
const FailureCase failureCases[] = {
    {"MissingFile", "maps/missing.png", nullptr},
    {"TextFile", "maps/notes.png", "not an image at all\n"},
    {"PngSignatureOnly", "maps/cut.png", "\x89PNG\r\n\x1a\n"},
};

class TextureFailure : public GlTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(TextureFailure, PrintsThePathAsGivenAndStillReturnsAName)
{
    const FailureCase& c = GetParam();
    if (c.content != nullptr) {
        writeFile(c.file, c.content);
    }

    GlTexture owner;
    const std::string printed = printedBy([&] { owner = loadTextureFile(c.file, dir.string()); });
    const GLuint name = owner.id();

    // Equality rather than a search: the message holds the relative path as passed, without the
    // folder, and nothing else may be printed.
    EXPECT_EQ(printed, std::string("Texture failed to load at path: ") + c.file + "\n");
    // A failed load still hands back a texture name, so callers cannot detect failure by testing
    // for 0.
    EXPECT_NE(name, 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Files, TextureFailure, ::testing::ValuesIn(failureCases), testing::CaseName{});

}  // namespace
}  // namespace velmora
