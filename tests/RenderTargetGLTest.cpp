// Render targets on a real context: completeness and sizes of both kinds,
// the binding and viewport they leave behind, and the depth border that makes
// reads outside the image see the far plane.
#include "CaseName.h"
#include "GlContext.h"
#include "render/RenderTarget.h"
#include "render/ShaderProgram.h"

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <optional>
#include <string>
#include <type_traits>

namespace velmora {
namespace {

using testing::GlTest;
using testing::printedBy;
using testing::PrintTo;

// A target cannot be copied, so two objects never answer for the same framebuffer and textures.
// The nothrow move lets std::vector grow without risking a half-moved set of targets.
static_assert(!std::is_copy_constructible_v<RenderTarget> && !std::is_copy_assignable_v<RenderTarget>);
static_assert(std::is_nothrow_move_constructible_v<RenderTarget>);

// Suits parameters with a single value; GL_VIEWPORT writes four and is read separately. A failed
// query writes nothing, so the -1 start keeps it from passing for binding 0.
GLint integer(GLenum parameter)
{
    GLint value = -1;
    glGetIntegerv(parameter, &value);
    return value;
}

struct TargetCase {
    const char* name;
    GLuint width;
    GLuint height;
    GLenum internalFormat;
    GLenum componentType;
    bool multisampled;
};

// 990 x 540 is half the scene size in each direction. 37 x 23 is odd both ways, so a size rounded
// to an even number or a power of two would show.
const TargetCase targetCases[] = {
    {"SceneSizeHdr", 1980, 1080, GL_RGBA16F, GL_FLOAT, false},
    {"SceneSizeHdrFourSamples", 1980, 1080, GL_RGBA16F, GL_FLOAT, true},
    {"HalfSizeHdr", 990, 540, GL_RGBA16F, GL_FLOAT, false},
    {"OddSizeBytes", 37, 23, GL_RGBA8, GL_UNSIGNED_BYTE, false},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in ::testing::Test a
// second time beside the one behind GlTest.
class RenderTargetKinds : public GlTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(RenderTargetKinds, BuildsItsAttachmentsAndUnbinds)
{
    const TargetCase& c = GetParam();
    // The optional lets the target be built inside the lambda, where its output is captured, and
    // still live for the checks after it.
    std::optional<RenderTarget> target;
    const std::string printed = printedBy(
        [&] { target.emplace(c.name, c.width, c.height, c.internalFormat, c.componentType, c.multisampled); });

    EXPECT_EQ(printed, "");
    EXPECT_EQ(target->width(), c.width);
    EXPECT_EQ(target->height(), c.height);
    EXPECT_EQ(integer(GL_DRAW_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(integer(GL_READ_FRAMEBUFFER_BINDING), 0);
    // These stop the test on failure: binding name 0 below would check the window's framebuffer
    // instead of the target's.
    ASSERT_NE(target->framebuffer(), 0u);
    ASSERT_NE(target->colorTexture(), 0u);
    ASSERT_NE(target->depthTexture(), 0u);

    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer());
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // A texture stays tied to the kind of its first bind, so a multisampled one must be bound and
    // queried as GL_TEXTURE_2D_MULTISAMPLE.
    const GLenum textureTarget = c.multisampled ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D;
    const auto level = [&](GLuint texture, GLenum parameter) {
        glBindTexture(textureTarget, texture);
        GLint value = -1;
        glGetTexLevelParameteriv(textureTarget, 0, parameter, &value);
        glBindTexture(textureTarget, 0);
        return value;
    };
    for (const GLuint texture : {target->colorTexture(), target->depthTexture()}) {
        SCOPED_TRACE(texture == target->colorTexture() ? "colour" : "depth");
        EXPECT_EQ(level(texture, GL_TEXTURE_WIDTH), static_cast<GLint>(c.width));
        EXPECT_EQ(level(texture, GL_TEXTURE_HEIGHT), static_cast<GLint>(c.height));
        // A framebuffer is complete only if its attachments agree on sample count and on fixed
        // sample locations, so colour and depth are held to the same pair of values.
        if (c.multisampled) {
            EXPECT_EQ(level(texture, GL_TEXTURE_SAMPLES), 4);
            EXPECT_EQ(level(texture, GL_TEXTURE_FIXED_SAMPLE_LOCATIONS), GL_FALSE);
        }
    }
    EXPECT_EQ(level(target->colorTexture(), GL_TEXTURE_INTERNAL_FORMAT), static_cast<GLint>(c.internalFormat));
    EXPECT_GT(level(target->depthTexture(), GL_TEXTURE_DEPTH_SIZE), 0);
    // An OpenGL error stays recorded until it is read, so one check at the end covers every call
    // above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_P(RenderTargetKinds, BindAndClearCoversTheWholeTarget)
{
    const TargetCase& c = GetParam();
    const RenderTarget target(c.name, c.width, c.height, c.internalFormat, c.componentType, c.multisampled);
    // Whatever the window's frame left behind.
    glViewport(1, 2, 3, 4);
    // Each channel differs from the expected clear of (0, 0, 0, 1), so a bindAndClear that kept
    // the current clear colour would fail.
    glClearColor(1.0f, 0.5f, 0.25f, 0.0f);

    target.bindAndClear();

    const glm::ivec4 expectedViewport(0, 0, c.width, c.height);
    glm::ivec4 viewport{};
    glGetIntegerv(GL_VIEWPORT, glm::value_ptr(viewport));
    EXPECT_EQ(viewport, expectedViewport);
    EXPECT_EQ(integer(GL_DRAW_FRAMEBUFFER_BINDING), static_cast<GLint>(target.framebuffer()));
    EXPECT_EQ(integer(GL_READ_FRAMEBUFFER_BINDING), static_cast<GLint>(target.framebuffer()));

    if (!c.multisampled) {  // a multisampled image is only readable after a resolve
        glm::vec4 colour(-1.0f);
        // The last pixel, (1979, 1079) for the scene size, shows that the clear reached the far
        // corner. 0 and 1 are exact in both colour formats, so equality is safe to ask for.
        glReadPixels(static_cast<GLint>(c.width) - 1, static_cast<GLint>(c.height) - 1, 1, 1, GL_RGBA, GL_FLOAT,
                     glm::value_ptr(colour));
        EXPECT_EQ(colour, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        GLfloat depth = -1.0f;
        glReadPixels(0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        EXPECT_EQ(depth, 1.0f);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RenderTargetKinds, ::testing::ValuesIn(targetCases), testing::CaseName{});

class RenderTargetFailure : public GlTest {};

// A target the driver cannot make is an error naming it and its size, never
// a target that silently draws nothing; a failed resize keeps the old one.
TEST_F(RenderTargetFailure, ATargetThatCannotBeMadeThrowsNamingItAndResizeKeepsTheOld)
{
    // One past the driver's limit: where the limit is 16384, the width asked for is 16385.
    const auto tooWide = static_cast<GLuint>(integer(GL_MAX_TEXTURE_SIZE)) + 1;
    const struct {
        const char* name;
        GLuint width;
        GLuint height;
    } sizes[] = {{"no pixels", 0, 0}, {"no width", 0, 16}, {"past the largest texture", tooWide, 4}};
    for (const bool multisampled : {false, true}) {
        for (const auto& size : sizes) {
            SCOPED_TRACE(std::string(size.name) + (multisampled ? ", four samples" : ", plain"));
            const std::string expected = "Failed to create the frame target 'glow' of " + std::to_string(size.width) +
                                         " x " + std::to_string(size.height) + " pixels";
            try {
                const RenderTarget target("glow", size.width, size.height, GL_RGBA16F, GL_FLOAT, multisampled);
                ADD_FAILURE() << "made";
            } catch (const FrameTargetError& error) {
                // expected is a std::string, so this compares the text and not two pointers.
                EXPECT_EQ(error.what(), expected);
            }
            RenderTarget kept("glow", 8, 4, GL_RGBA16F, GL_FLOAT, multisampled);
            const GLuint framebuffer = kept.framebuffer();
            EXPECT_THROW(kept.resize(size.width, size.height), FrameTargetError);
            // The same framebuffer name after the throw means the old target was not given up for
            // the failed one. The resize to 3 x 5 below then shows that it can still be rebuilt.
            EXPECT_EQ(kept.framebuffer(), framebuffer);
            EXPECT_EQ(kept.width(), 8u);
            EXPECT_EQ(integer(GL_DRAW_FRAMEBUFFER_BINDING), 0);
            kept.resize(3, 5);
            EXPECT_EQ(kept.width(), 3u);
            EXPECT_EQ(kept.height(), 5u);
            glBindFramebuffer(GL_FRAMEBUFFER, kept.framebuffer());
            EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
    }
    // Errors raised by the refused sizes must have been read by now, or they would surface here.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

class RenderTargetDepth : public GlTest {};

TEST_F(RenderTargetDepth, ReadsOutsideTheImageSeeTheFarPlane)
{
    // No vertex buffer is needed: vertex ids 0, 1 and 2 give corners (0, 0), (2, 0) and (0, 2),
    // which land at (-1, -1), (3, -1) and (-1, 3) and so cover the viewport.
    const std::string vertex = writeFile("sample.vert", R"(#version 440 core
void main()
{
    // One triangle over the whole viewport.
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)");
    const std::string fragment = writeFile("sample.frag", R"(#version 440 core
uniform sampler2D depth;
uniform vec2 at;
out vec4 color;
void main() { color = vec4(texture(depth, at).r); }
)");
    ShaderProgram program(vertex.c_str(), fragment.c_str());
    GLuint emptyVertexArray = 0;
    // A core profile refuses to draw without a vertex array bound, even when the shader reads no
    // attributes.
    glGenVertexArrays(1, &emptyVertexArray);
    const GlVertexArray vertexArray(emptyVertexArray);

    const RenderTarget scene("scene", 8, 8, GL_RGBA16F, GL_FLOAT, false);
    const RenderTarget probe("probe", 1, 1, GL_RGBA32F, GL_FLOAT, false);
    // Depth 0 everywhere inside, so only the border can give 1.
    glClearDepth(0.0);
    // bindAndClear has to take its depth from the current clear value; the centre sample, expected
    // to be 0, would expose a fixed 1.
    scene.bindAndClear();
    // Back to the default before the probe is cleared.
    glClearDepth(1.0);
    glDisable(GL_DEPTH_TEST);

    // The centre, then one point past the left, right, bottom and top edges. With repeat wrapping
    // -0.5 would read at 0.5, and clamping would read the edge; both hold 0, not 1.
    const struct {
        glm::vec2 at;
        float depth;
    } samples[] = {
        {{0.5f, 0.5f}, 0.0f}, {{-0.5f, 0.5f}, 1.0f}, {{1.5f, 0.5f}, 1.0f}, {{0.5f, -0.5f}, 1.0f}, {{0.5f, 1.5f}, 1.0f},
    };
    program.use();
    program.uniformInt("depth", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.depthTexture());
    glBindVertexArray(vertexArray.id());
    for (const auto& sample : samples) {
        SCOPED_TRACE("at (" + std::to_string(sample.at.x) + ", " + std::to_string(sample.at.y) + ")");
        // Binds the probe, fits the viewport to its one pixel and clears red to 0, so a 1 left by
        // the sample before cannot pass for this one's.
        probe.bindAndClear();
        program.uniformVec2("at", sample.at);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        GLfloat read = -1.0f;
        glReadPixels(0, 0, 1, 1, GL_RED, GL_FLOAT, &read);
        EXPECT_EQ(read, sample.depth);
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace velmora
