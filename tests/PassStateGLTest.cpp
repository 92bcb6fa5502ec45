// Pass state on a real context: a pass's declared state is exactly what it
// draws with, so a whole frame comes out the same whatever state the GL was
// left in before it; the blur reads its input only in its first pass; the
// glow sits where the light is and spreads as far at every quality; and the
// credits sit on unit 2 in both compositor calls.
#include "GlContext.h"
#include "SimulationFixture.h"
#include "core/Lights.h"
#include "core/Quality.h"
#include "effects/Bloom.h"
#include "effects/Compositor.h"
#include "effects/Skybox.h"
#include "frame/Renderer.h"
#include "frame/SceneAnimation.h"
#include "render/PassState.h"
#include "render/PingPongBlur.h"
#include "render/SceneModels.h"
#include "simulation/Simulation.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <optional>
#include <vector>

namespace velmora {
namespace {

constexpr int frameWidth = 64;
constexpr int frameHeight = 48;

class PassStateTest : public testing::StageGlTest {
protected:
    static GLint integer(GLenum name)
    {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    }
};

// Leaves the GL in a state no pass of the frame wants.
void scrambleState()
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_NEVER);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT_AND_BACK);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_ONE);
    glViewport(3, 5, 7, 2);
    glActiveTexture(GL_TEXTURE5);
}

std::vector<unsigned char> windowPixels()
{
    std::vector<unsigned char> pixels(static_cast<std::size_t>(frameWidth * frameHeight * 4));
    testing::bindScreenForReading();
    glReadPixels(0, 0, frameWidth, frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

TEST_F(PassStateTest, ApplyingAStateSetsEveryPartOfIt)
{
    const PassState scene = scenePass(0, {1, 2, 30, 20});
    PassState field = scene;
    field.cullBackFaces = false;
    field.depthWrite = false;
    field.depthFunction = GL_LEQUAL;
    const PassState post = fullScreenPass(0, {0, 0, 16, 8});
    for (const PassState& state : {scene, field, post, scene}) {
        scrambleState();
        applyPassState(state);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[0], state.viewport.x);
        EXPECT_EQ(viewport[1], state.viewport.y);
        EXPECT_EQ(viewport[2], state.viewport.width);
        EXPECT_EQ(viewport[3], state.viewport.height);
        EXPECT_EQ(integer(GL_DRAW_FRAMEBUFFER_BINDING), static_cast<GLint>(state.framebuffer));
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, state.depthTest);
        GLboolean depthWrites = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_EQ(depthWrites == GL_TRUE, state.depthWrite);
        EXPECT_EQ(integer(GL_DEPTH_FUNC), static_cast<GLint>(state.depthFunction));
        EXPECT_EQ(glIsEnabled(GL_CULL_FACE) == GL_TRUE, state.cullBackFaces);
        EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_BACK);
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, state.blend);
        EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
        EXPECT_EQ(integer(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PassStateTest, AFrameComesOutTheSameWhateverStateWasLeftBeforeIt)
{
    // A busy moment: bricks, ball and paddle, the spot lights on, ripples,
    // a fountain in the air, the sun up for the light shafts.
    exchange.simulation = std::make_shared<Simulation>(exchange);  // lays the brick field out
    std::vector<glm::vec3> standing = exchange.brickPositions;
    Renderer renderer(frameWidth, frameHeight, standing);
    renderer.setScreenFramebuffer(testing::screenFramebuffer());
    FrameInputs frame;
    frame.width = frameWidth;
    frame.height = frameHeight;
    frame.view = glm::lookAt(glm::vec3{30, 10, 90}, glm::vec3{0}, glm::vec3{0, 1, 0});
    frame.projection = glm::perspective(glm::radians(45.0f), 4.0f / 3.0f, 0.1f, 2000.0f);
    frame.cameraPosition = {30, 10, 90};
    frame.songPosition = 0.32;
    frame.brickLevel = 80;
    animateSun(frame.sun, frame.songPosition);
    frame.spotLights = makeSpotLights();
    frame.spotLightsOn = true;
    frame.bricksVisible = true;
    frame.ballAndPaddleVisible = true;
    frame.brickCount = static_cast<int>(standing.size());
    frame.ballPosition = {0, -10, 0};
    frame.paddlePosition = {0, -25, 0};
    frame.wallRipples[0] = {{0.5f, 0.5f, 0.2f}};
    renderer.spawnParticles(particleRequests(1, {}));
    renderer.advanceParticles(0.5f);
    // The light shafts march over a quarter of the pixels.
    ProgramSet shaftsPrograms;
    const Viewport shafts = VolumetricLight(shaftsPrograms, frameWidth, frameHeight).passState().viewport;
    EXPECT_EQ(shafts.width, frameWidth / 2);
    EXPECT_EQ(shafts.height, frameHeight / 2);

    renderer.render(frame);
    glFinish();
    const std::vector<unsigned char> clean = windowPixels();
    std::size_t lit = 0;
    for (std::size_t i = 0; i < clean.size(); i += 4) {
        lit += clean[i] + clean[i + 1] + clean[i + 2] > 30 ? 1 : 0;
    }
    EXPECT_GT(lit, clean.size() / 8) << "the frame should show the scene, not black";

    // Every pass after a scrambled start, and once more after each pass left
    // its own state for the next frame's first pass.
    scrambleState();
    renderer.render(frame);
    glFinish();
    EXPECT_EQ(windowPixels(), clean);
    for (const FramePass& pass : Renderer::passes()) {
        if (pass.runs(frame)) {
            scrambleState();
            (renderer.*pass.run)(frame);
        }
    }
    glFinish();
    EXPECT_EQ(windowPixels(), clean) << "a pass relied on state it did not set";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PassStateTest, SkyViewTurnsAQuarterOverTheSongAndDropsTranslation)
{
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), glm::vec3{5, 6, 7});
    EXPECT_EQ(skyView(moved, 0.0), glm::mat4(1.0f));
    const glm::vec4 up = skyView(glm::mat4(1.0f), 1.0) * glm::vec4(0, 1, 0, 0);
    EXPECT_NEAR(up.y, 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(up.z), 1.0f, 1e-5f);
}

// A filtered HDR texture of width x height RGB values, rows bottom-up.
GlTexture hdrTexture(int width, int height, const std::vector<float>& pixels)
{
    GlTexture texture = makeTexture();
    glBindTexture(GL_TEXTURE_2D, texture.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width, height, 0, GL_RGB, GL_FLOAT, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

GlTexture solidTexture(int width, int height, const glm::vec3& colour)
{
    std::vector<float> pixels(static_cast<std::size_t>(width * height * 3));
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = colour.r;
        pixels[i + 1] = colour.g;
        pixels[i + 2] = colour.b;
    }
    return hdrTexture(width, height, pixels);
}

glm::vec3 centrePixel(GLuint texture, int width, int height)
{
    std::vector<float> pixels(static_cast<std::size_t>(width * height * 3));
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_FLOAT, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    const std::size_t i = static_cast<std::size_t>((height / 2) * width + width / 2) * 3;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

TEST_F(PassStateTest, BlurReadsItsInputOnlyInTheFirstPassAndEndsInTextureZero)
{
    ProgramSet programs;
    PingPongBlur blur(programs, "blur", 32, 16);
    const GlTexture red = solidTexture(32, 16, {1, 0, 0});
    const GlTexture green = solidTexture(32, 16, {0, 1, 0});
    scrambleState();
    blur.apply(red.id());
    EXPECT_EQ(blur.resultTexture(), blur.texture(0));
    scrambleState();
    blur.apply(green.id());
    // Nothing of the red frame leaks into the green one.
    const glm::vec3 centre = centrePixel(blur.resultTexture(), 32, 16);
    EXPECT_NEAR(centre.r, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.g, 1.0f, 1e-2f);
}

// Where a glow's light falls, in the picture's coordinates (0 to 1 across),
// and how far it spreads: the brightness-weighted mean and standard deviation.
struct Spread {
    glm::vec2 centre;
    glm::vec2 deviation;
};

Spread glowSpread(GLuint texture)
{
    GLint width = 0;
    GLint height = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<float> pixels(static_cast<std::size_t>(width * height * 3));
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_FLOAT, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    double total = 0.0;
    glm::dvec2 sum(0.0);
    glm::dvec2 squares(0.0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double weight = pixels[static_cast<std::size_t>((y * width + x) * 3)];
            const glm::dvec2 at((x + 0.5) / width, (y + 0.5) / height);
            total += weight;
            sum += weight * at;
            squares += weight * at * at;
        }
    }
    const glm::dvec2 mean = sum / total;
    return {glm::vec2(mean), glm::vec2(glm::sqrt(squares / total - mean * mean))};
}

// A black scene of width x height with one bright disc, placed and sized as
// a fraction of the picture.
GlTexture sceneWithALight(int width, int height)
{
    const glm::vec2 light(0.7f, 0.65f);
    std::vector<float> pixels(static_cast<std::size_t>(width * height * 3), 0.0f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const glm::vec2 at((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                               (static_cast<float>(y) + 0.5f) / static_cast<float>(height));
            if (glm::length((at - light) * glm::vec2(4.0f, 3.0f)) < 0.15f) {
                std::fill_n(pixels.begin() + (y * width + x) * 3, 3, 6.0f);
            }
        }
    }
    return hdrTexture(width, height, pixels);
}

// Each level draws the scene smaller and glows in a smaller target still,
// with fewer blur passes: the glow must still sit on its light (a pass that
// read its input texel by texel would find only the lower left part of the
// scene) and spread over as much of the picture as the full frame's.
TEST_F(PassStateTest, TheGlowSitsOnItsLightAndSpreadsAsFarAtEveryQuality)
{
    constexpr int windowWidth = 256;
    constexpr int windowHeight = 192;
    const QualityRow& full = qualityRow(QualityLevel::Full);
    std::optional<Spread> fullSpread;
    for (auto row = qualityTable.rbegin(); row != qualityTable.rend(); ++row) {  // full first
        SCOPED_TRACE(row->name);
        const int width = static_cast<int>(std::lround(windowWidth * row->renderScale));
        const int height = static_cast<int>(std::lround(windowHeight * row->renderScale));
        const GlTexture light = sceneWithALight(width, height);
        ProgramSet programs;
        Bloom bloom(programs, width, height);
        bloom.setQuality(
            width, height, 1.0f / row->bloomScale, row->bloomPasses,
            blurReach(row->renderScale, row->bloomScale, row->bloomPasses, full.bloomScale, full.bloomPasses));
        scrambleState();
        bloom.apply(light.id());
        const Spread spread = glowSpread(bloom.resultTexture());
        if (!fullSpread) {
            fullSpread = spread;
        }
        EXPECT_NEAR(spread.centre.x, 0.7f, 0.01f);
        EXPECT_NEAR(spread.centre.y, 0.65f, 0.01f);
        EXPECT_NEAR(spread.deviation.x, fullSpread->deviation.x, 0.2f * fullSpread->deviation.x);
        EXPECT_NEAR(spread.deviation.y, fullSpread->deviation.y, 0.2f * fullSpread->deviation.y);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PassStateTest, CreditsSitOnUnitTwoInBothCompositorCalls)
{
    ProgramSet programs;
    Compositor compositor(programs);
    const GlTexture first = solidTexture(8, 8, {1, 1, 1});
    RenderTarget target("probe", frameWidth, frameHeight, GL_RGBA16F, GL_FLOAT, false);
    FrameInputs frame;
    frame.width = frameWidth;
    frame.height = frameHeight;
    for (const int mode : {1, 2}) {
        const GLuint into = mode == 1 ? target.framebuffer() : testing::screenFramebuffer();
        compositor.apply(frame, first.id(), first.id(), into, mode);
        EXPECT_EQ(integer(GL_DRAW_FRAMEBUFFER_BINDING), static_cast<GLint>(into)) << "mode " << mode;
        glActiveTexture(GL_TEXTURE2);
        EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(compositor.creditsTexture())) << "mode " << mode;
        glActiveTexture(GL_TEXTURE0);
    }
    EXPECT_NE(compositor.creditsTexture(), 0u);
}

}  // namespace
}  // namespace velmora
