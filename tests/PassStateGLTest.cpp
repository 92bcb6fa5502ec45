// The scene effects and post-processing passes on a real context: each leaves
// the drawing state as the next pass expects it, the blur reads its input only
// in its first pass, and the credits sit on unit 2 in both compositor calls.
#include "GlContext.h"
#include "SimulationFixture.h"
#include "app/Settings.h"
#include "effects/Bloom.h"
#include "effects/Compositor.h"
#include "effects/ForceField.h"
#include "effects/PingPongBlur.h"
#include "camera/FreeCamera.h"
#include "effects/Skybox.h"

#include <glm/gtc/matrix_transform.hpp>
#include "lighting/Lights.h"
#include "lighting/VolumetricLight.h"
#include "render/SceneModels.h"

#include <optional>

namespace velmora {
namespace {

class PassState : public testing::GlTest {
protected:
    void SetUp() override
    {
        testing::GlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        stage.emplace();
        testing::resetSharedState();
        settings.width = 64;
        settings.height = 48;
        scene = std::make_unique<SceneModels>();  // provides the screen quad
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    void TearDown() override
    {
        scene.reset();
        settings = Settings{};
        testing::resetSharedState();
        stage.reset();
        testing::GlTest::TearDown();
    }

    static GLint integer(GLenum name)
    {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    }
    static void expectWindowViewportAndDefaultFramebuffer()
    {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], settings.width);
        EXPECT_EQ(viewport[3], settings.height);
        EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING), 0);
    }

    std::optional<testing::InStageFolder> stage;
    std::unique_ptr<SceneModels> scene;
};

TEST_F(PassState, SceneEffectsRestoreDepthAndCulling)
{
    Skybox sky;
    sky.draw(glm::mat4(1.0f), glm::mat4(1.0f));
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LESS);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));

    ForceField field;
    field.draw(glm::mat4(1.0f), glm::mat4(1.0f));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_TRUE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PassState, SkyViewTurnsAQuarterOverTheSongAndDropsTranslation)
{
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), glm::vec3{5, 6, 7});
    EXPECT_EQ(skyView(moved, 0.0), glm::mat4(1.0f));
    const glm::vec4 up = skyView(glm::mat4(1.0f), 1.0) * glm::vec4(0, 1, 0, 0);
    EXPECT_NEAR(up.y, 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(up.z), 1.0f, 1e-5f);
}

GlTexture solidTexture(int width, int height, const glm::vec3& colour)
{
    std::vector<float> pixels(static_cast<std::size_t>(width * height * 3));
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = colour.r;
        pixels[i + 1] = colour.g;
        pixels[i + 2] = colour.b;
    }
    GlTexture texture = makeTexture();
    glBindTexture(GL_TEXTURE_2D, texture.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width, height, 0, GL_RGB, GL_FLOAT, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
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

TEST_F(PassState, BlurReadsItsInputOnlyInTheFirstPassAndEndsInTextureZero)
{
    PingPongBlur blur(32, 16);
    const GlTexture red = solidTexture(32, 16, {1, 0, 0});
    const GlTexture green = solidTexture(32, 16, {0, 1, 0});
    blur.apply(red.id());
    EXPECT_EQ(blur.resultTexture(), blur.texture(0));
    expectWindowViewportAndDefaultFramebuffer();
    blur.apply(green.id());
    // Nothing of the red frame leaks into the green one.
    const glm::vec3 centre = centrePixel(blur.resultTexture(), 32, 16);
    EXPECT_NEAR(centre.r, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.g, 1.0f, 1e-2f);
}

TEST_F(PassState, PostProcessingPassesRestoreTheWindow)
{
    directionalLight = std::make_unique<DirectionalLight>();
    camera = std::make_unique<FreeCamera>();
    const GlTexture image = solidTexture(settings.width, settings.height, {4, 4, 4});

    Bloom glow;
    glow.apply(image.id());
    expectWindowViewportAndDefaultFramebuffer();

    VolumetricLight shafts;
    EXPECT_EQ(shafts.width(), 32);
    EXPECT_EQ(shafts.height(), 24);
    shafts.apply(glm::mat4(1.0f), glm::mat4(1.0f), image.id(), image.id());
    expectWindowViewportAndDefaultFramebuffer();
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    directionalLight.reset();
    camera.reset();
}

TEST_F(PassState, CreditsSitOnUnitTwoInBothCompositorCalls)
{
    Compositor compositor;
    const GlTexture first = solidTexture(8, 8, {1, 1, 1});
    RenderTarget target(static_cast<GLuint>(settings.width), static_cast<GLuint>(settings.height), GL_RGBA16F,
                        GL_FLOAT, false);
    for (const int mode : {1, 2}) {
        compositor.apply(first.id(), first.id(), mode == 1 ? target.framebuffer() : 0, mode);
        EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING), 0) << "mode " << mode;
        glActiveTexture(GL_TEXTURE2);
        EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(compositor.creditsTexture())) << "mode " << mode;
        glActiveTexture(GL_TEXTURE0);
    }
    EXPECT_NE(compositor.creditsTexture(), 0u);
}

}  // namespace
}  // namespace velmora
