// The assembled shaders in the built stage, under the names the passes load
// them by: every program builds without a word from the driver (which also
// means each stage reads only what the one before it writes) and reads the
// staged moments the code gives it, the lit pass and the shadow pass place
// a falling brick alike, and the programs that leave out a part (the ripples,
// the credits) draw as the whole ones while that part shows nothing.
#include "CaseName.h"
#include "GlContext.h"
#include "core/Lights.h"
#include "core/StagedMoments.h"
#include "core/Timeline.h"
#include "effects/ForceField.h"
#include "render/GlHandle.h"
#include "render/ShaderProgram.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora {
namespace {

using testing::GlTest;
using testing::printedBy;
using testing::PrintTo;

struct StagedProgram {
    const char* name;
    ProgramFiles files;
    // The staged moments the program reads: a name it lacked would be set
    // into nothing, without a word.
    std::vector<const char*> moments;
    // Whether it shades with the spot lights (the lit pass's daylight program
    // leaves them out).
    bool readsSpotLights = false;
};

// Each program as its pass makes it: the files and the variant's defines.
const StagedProgram stagedPrograms[] = {
    {"Lit",
     {.vertex = "../shader/phong.vert", .fragment = "../shader/phong.frag", .defines = {}},
     {"bricksAppear"},
     true},
    {"LitInDaylight",
     {.vertex = "../shader/phong.vert", .fragment = "../shader/phong.frag", .defines = {"SPOT_LIGHTS_OFF"}},
     {"bricksAppear"}},
    {"LitUntextured",
     {.vertex = "../shader/phong.vert", .fragment = "../shader/phong.frag", .defines = {"UNTEXTURED"}},
     {"bricksAppear"},
     true},
    {"LitInDaylightUntextured",
     {.vertex = "../shader/phong.vert",
      .fragment = "../shader/phong.frag",
      .defines = {"SPOT_LIGHTS_OFF", "UNTEXTURED"}},
     {"bricksAppear"}},
    {"Shadow", {.vertex = "../shader/depth.vert", .fragment = "../shader/depth.frag", .defines = {}}, {"bricksAppear"}},
    {"Sky",
     {.vertex = "../shader/skybox.vert", .fragment = "../shader/skybox.frag", .defines = {}},
     {"nightFalls", "bigDrop"}},
    {"DaySky",
     {.vertex = "../shader/skybox.vert", .fragment = "../shader/skybox.frag", .defines = {"SKY_DAY_ONLY"}},
     {}},
    {"NightSky",
     {.vertex = "../shader/skybox.vert", .fragment = "../shader/skybox.frag", .defines = {"SKY_NIGHT_ONLY"}},
     {}},
    {"ForceField",
     {.vertex = "../shader/forcefield.vert", .fragment = "../shader/forcefield.frag", .defines = {"WITH_RIPPLES"}},
     {}},
    {"ForceFieldCalm",
     {.vertex = "../shader/forcefield.vert", .fragment = "../shader/forcefield.frag", .defines = {}},
     {}},
    {"Void", {.vertex = "../shader/void.vert", .fragment = "../shader/void.frag", .defines = {}}, {}},
    {"BrightPass", {.vertex = "../shader/fullscreen.vert", .fragment = "../shader/bloom.frag", .defines = {}}, {}},
    {"Blur", {.vertex = "../shader/fullscreen.vert", .fragment = "../shader/blur.frag", .defines = {}}, {}},
    {"Compositor",
     {.vertex = "../shader/fullscreen.vert", .fragment = "../shader/combine.frag", .defines = {"WITH_CREDITS"}},
     {"creditsFrom", "creditsFull"}},
    {"CompositorBeforeCredits",
     {.vertex = "../shader/fullscreen.vert", .fragment = "../shader/combine.frag", .defines = {}},
     {}},
    {"CompositorShafts",
     {.vertex = "../shader/fullscreen.vert", .fragment = "../shader/combine_shafts.frag", .defines = {}},
     {}},
    {"LightShafts",
     {.vertex = "../shader/fullscreen.vert", .fragment = "../shader/volumetriclight.frag", .defines = {}},
     {}},
    {"ParticleSprites",
     {.vertex = "../shader/particle.vert", .fragment = "../shader/particle.frag", .defines = {}},
     {}},
    {"ParticleSimulation", {.compute = "../shader/particle.comp", .defines = {}}, {}},
};

class StagedShaders : public GlTest, public ::testing::WithParamInterface<StagedProgram> {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        if (!IsSkipped()) {
            stage.emplace();
        }
    }
    void TearDown() override
    {
        stage.reset();
        GlTest::TearDown();
    }

    std::optional<testing::InStageFolder> stage;
};

TEST_P(StagedShaders, BuildWithoutAWordAndReadTheirMoments)
{
    const StagedProgram& p = GetParam();
    std::optional<ShaderProgram> program;
    const std::string printed = printedBy([&] { program.emplace(p.files); });
    EXPECT_EQ(printed, "");
    GLint linked = 0;
    glGetProgramiv(program->id(), GL_LINK_STATUS, &linked);
    EXPECT_TRUE(linked);
    for (const char* moment : p.moments) {
        EXPECT_NE(glGetUniformLocation(program->id(), moment), -1) << moment;
    }
    EXPECT_EQ(glGetUniformLocation(program->id(), "spotLights[0].diffuse") != -1, p.readsSpotLights);
}

INSTANTIATE_TEST_SUITE_P(, StagedShaders, ::testing::ValuesIn(stagedPrograms), testing::CaseName{});

// Song positions through the bricks' fall and after it.
struct FallMoment {
    const char* name;
    double song;
    bool falling;  // some brick is not yet in its cell
};

const FallMoment fallMoments[] = {
    {"BeforeTheBricksAppear", 0.05, true},
    {"FirstLevel", 0.1125, true},
    {"MidFall", 0.1175, true},
    // Just past a level's start: the level is counted in double precision, the
    // fraction of it comes from the position in single precision, still short of it.
    {"OnALevelsStart", 0.12111111051506467, true},
    {"TopLayerLanding", 0.1335, true},
    {"Landed", 0.2, false},
    {"LongLanded", 0.99, false},
};

// Draws a few bricks of different layers, seen from the side, with the lit
// pass's and the shadow pass's programs, and compares the depth they leave.
class BrickFall : public GlTest, public ::testing::WithParamInterface<FallMoment> {
protected:
    static constexpr GLsizei size = 128;

    void SetUp() override
    {
        GlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        {
            const testing::InStageFolder stage;
            const std::string printed = printedBy([&] {
                lit.emplace("../shader/phong.vert", "../shader/phong.frag");
                shadow.emplace("../shader/depth.vert", "../shader/depth.frag");
            });
            ASSERT_EQ(printed, "");
        }

        depth = makeTexture();
        glBindTexture(GL_TEXTURE_2D, depth.id());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        framebuffer = makeFramebuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth.id(), 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);

        // A box of 2 x 2 x 2 around its centre, twelve triangles.
        const std::array<glm::vec3, 8> corners{
            {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}}};
        const int faces[12][3] = {{0, 1, 3}, {0, 3, 2}, {4, 7, 5}, {4, 6, 7}, {0, 4, 5}, {0, 5, 1},
                                  {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
        std::vector<glm::vec3> box;
        for (const auto& face : faces) {
            for (const int corner : face) {
                box.push_back(corners[static_cast<std::size_t>(corner)]);
            }
        }
        // One brick in each of five layers, side by side.
        const std::vector<glm::vec3> centres{{-20, 1, 0}, {-10, 6, 0}, {0, 11, 0}, {10, 16, 0}, {20, 23.5f, 0}};
        instances = static_cast<GLsizei>(centres.size());

        vertexArray = makeVertexArray();
        boxBuffer = makeBuffer();
        centreBuffer = makeBuffer();
        glBindVertexArray(vertexArray.id());
        glBindBuffer(GL_ARRAY_BUFFER, boxBuffer.id());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(box.size() * sizeof(glm::vec3)), box.data(),
                     GL_STATIC_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
        glEnableVertexAttribArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, centreBuffer.id());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(centres.size() * sizeof(glm::vec3)), centres.data(),
                     GL_STATIC_DRAW);
        glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
        glEnableVertexAttribArray(3);
        glVertexAttribDivisor(3, 1);
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    void TearDown() override
    {
        lit.reset();
        shadow.reset();
        GlTest::TearDown();
    }

    // The depth the program leaves with the per-frame values both passes set
    // at song position `song`.
    std::vector<float> depthOf(ShaderProgram& program, double song)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
        glViewport(0, 0, size, size);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glClear(GL_DEPTH_BUFFER_BIT);
        program.use();
        program.uniformMat4("model", glm::mat4(1.0f));
        program.uniformMat4("view", glm::lookAt(glm::vec3(0, 25, 100), glm::vec3(0, 25, 0), glm::vec3(0, 1, 0)));
        program.uniformMat4("projection", glm::ortho(-30.0f, 30.0f, -35.0f, 35.0f, 1.0f, 200.0f));
        program.uniformInt("isInstanced", 1);
        program.uniformFloat("t", static_cast<float>(song));
        program.uniformFloat("bricksAppear", static_cast<float>(moments::bricksAppear));
        program.uniformInt("level", brickLevel(song));
        glBindVertexArray(vertexArray.id());
        glDrawArraysInstanced(GL_TRIANGLES, 0, 36, instances);
        glBindVertexArray(0);
        std::vector<float> pixels(static_cast<std::size_t>(size * size));
        glReadPixels(0, 0, size, size, GL_DEPTH_COMPONENT, GL_FLOAT, pixels.data());
        glDisable(GL_DEPTH_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return pixels;
    }

    static int differingPixels(const std::vector<float>& a, const std::vector<float>& b)
    {
        int count = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            count += a[i] != b[i] ? 1 : 0;
        }
        return count;
    }

    std::optional<ShaderProgram> lit;
    std::optional<ShaderProgram> shadow;
    GlTexture depth;
    GlFramebuffer framebuffer;
    GlVertexArray vertexArray;
    GlBuffer boxBuffer;
    GlBuffer centreBuffer;
    GLsizei instances = 0;
};

TEST_P(BrickFall, ShadowPassPlacesEveryBrickAsTheLitPass)
{
    const FallMoment& m = GetParam();
    const std::vector<float> seen = depthOf(*lit, m.song);
    const std::vector<float> casting = depthOf(*shadow, m.song);
    EXPECT_EQ(differingPixels(seen, casting), 0);

    // The view shows the fall: bricks still falling in are elsewhere than in their cells.
    const std::vector<float> landed = depthOf(*lit, 1.0);
    EXPECT_EQ(differingPixels(seen, landed) > 0, m.falling);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(, BrickFall, ::testing::ValuesIn(fallMoments), testing::CaseName{});

// Programs built without a part that shows nothing at the moment they are
// drawn (a software rasteriser runs every instruction a program holds): each
// must draw exactly what the whole program draws then, and the whole program
// must draw something else once the part shows.
struct LeanVariant {
    const char* name;
    ProgramFiles whole;  // as the pass makes them
    ProgramFiles lean;
    // The frame's uniforms while the part shows nothing, and once it shows.
    void (*quiet)(ShaderProgram&);
    void (*showing)(ShaderProgram&);
};

void wallMaterial(ShaderProgram& p)
{
    p.uniformVec4("material.diffuseColor", glm::vec4(0.35f, 0.75f, 1.0f, 0.25f));
    p.uniformInt("material.diffuseMode", 0);
    p.uniformInt("texture_diffuse1", 0);
}

void compositorImages(ShaderProgram& p)
{
    p.uniformInt("texture1", 0);
    p.uniformInt("texture2", 1);
    p.uniformInt("credit", 2);
    p.uniformFloat("currentTransitionGrayness", 0.2f);
    p.uniformFloat("creditsFrom", static_cast<float>(moments::creditsFrom));
    p.uniformFloat("creditsFull", static_cast<float>(moments::creditsFull));
}

// The force field's wall (drawn by the screen quad's corners here).
const ProgramFiles rippling{
    .vertex = "../shader/fullscreen.vert", .fragment = "../shader/forcefield.frag", .defines = {"WITH_RIPPLES"}};
const ProgramFiles calm{.vertex = "../shader/fullscreen.vert", .fragment = "../shader/forcefield.frag", .defines = {}};

const LeanVariant leanVariants[] = {
    {"ForceFieldWithoutHits", rippling, calm,
     [](ShaderProgram& p) {
         wallMaterial(p);
         p.uniformInt("hitCount", 0);
     },
     [](ShaderProgram& p) {
         wallMaterial(p);
         p.uniformVec3("hitCoords[0]", glm::vec3(0.4f, 0.6f, 0.3f));
         p.uniformInt("hitCount", 1);
     }},
    // Hits older than a second, or not yet begun, are drawn as no hit.
    {"ForceFieldWithSpentHits", rippling, calm,
     [](ShaderProgram& p) {
         wallMaterial(p);
         p.uniformVec3("hitCoords[0]", glm::vec3(0.4f, 0.6f, 1.01f));
         p.uniformVec3("hitCoords[1]", glm::vec3(0.5f, 0.5f, -0.2f));
         p.uniformInt("hitCount", 2);
     },
     [](ShaderProgram& p) {
         wallMaterial(p);
         p.uniformVec3("hitCoords[0]", glm::vec3(0.4f, 0.6f, 1.01f));
         p.uniformVec3("hitCoords[1]", glm::vec3(0.5f, 0.5f, 0.0f));
         p.uniformInt("hitCount", 2);
     }},
    {"CompositorUntilTheCreditsBegin",
     {.vertex = "../shader/fullscreen.vert", .fragment = "../shader/combine.frag", .defines = {"WITH_CREDITS"}},
     {.vertex = "../shader/fullscreen.vert", .fragment = "../shader/combine.frag", .defines = {}},
     [](ShaderProgram& p) {
         compositorImages(p);
         p.uniformFloat("t", static_cast<float>(moments::creditsFrom));
     },
     [](ShaderProgram& p) {
         compositorImages(p);
         p.uniformFloat("t", static_cast<float>(moments::creditsFull));
     }},
};

// A full-screen quad drawn into a 64 x 64 RGBA32F target, read back exactly,
// with three HDR images of noise (and their mipmaps) on units 0 to 2.
struct ScreenDraw {
    static constexpr GLsizei size = 64;

    ScreenDraw()
    {
        colour = makeTexture();
        glBindTexture(GL_TEXTURE_2D, colour.id());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, size, size, 0, GL_RGBA, GL_FLOAT, nullptr);
        framebuffer = makeFramebuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour.id(), 0);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);

        std::uint32_t seed = 12345;
        for (std::size_t unit = 0; unit < images.size(); ++unit) {
            std::vector<float> texels(32 * 32 * 4);
            for (float& texel : texels) {
                seed = seed * 1664525u + 1013904223u;
                texel = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 3.0f;
            }
            images[unit] = makeTexture();
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            glBindTexture(GL_TEXTURE_2D, images[unit].id());
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, 32, 32, 0, GL_RGBA, GL_FLOAT, texels.data());
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        glActiveTexture(GL_TEXTURE0);

        // Positions at location 0, texture coordinates at 2.
        const float corners[] = {-1, -1, 0, 0, 0, 1, -1, 0, 1, 0, -1, 1, 0, 0, 1, 1, 1, 0, 1, 1};
        vertexArray = makeVertexArray();
        quad = makeBuffer();
        glBindVertexArray(vertexArray.id());
        glBindBuffer(GL_ARRAY_BUFFER, quad.id());
        glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

    ~ScreenDraw()
    {
        for (std::size_t unit = 0; unit < images.size(); ++unit) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        glActiveTexture(GL_TEXTURE0);
    }

    ScreenDraw(const ScreenDraw&) = delete;
    ScreenDraw& operator=(const ScreenDraw&) = delete;

    template <class Uniforms>
    std::vector<float> drawn(ShaderProgram& program, Uniforms&& uniforms)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
        glViewport(0, 0, size, size);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        program.use();
        uniforms(program);
        glBindVertexArray(vertexArray.id());
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glBindVertexArray(0);
        std::vector<float> pixels(static_cast<std::size_t>(size * size * 4));
        glReadPixels(0, 0, size, size, GL_RGBA, GL_FLOAT, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glUseProgram(0);
        return pixels;
    }

    bool complete = false;
    GlTexture colour;
    GlFramebuffer framebuffer;
    std::array<GlTexture, 3> images;
    GlVertexArray vertexArray;
    GlBuffer quad;
};

class LeanPrograms : public GlTest, public ::testing::WithParamInterface<LeanVariant> {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        {
            const testing::InStageFolder stage;
            const std::string printed = printedBy([&] {
                whole.emplace(GetParam().whole);
                lean.emplace(GetParam().lean);
            });
            ASSERT_EQ(printed, "");
        }
        screen.emplace();
        ASSERT_TRUE(screen->complete);
    }

    void TearDown() override
    {
        screen.reset();
        whole.reset();
        lean.reset();
        GlTest::TearDown();
    }

    std::optional<ShaderProgram> whole;
    std::optional<ShaderProgram> lean;
    std::optional<ScreenDraw> screen;
};

TEST_P(LeanPrograms, DrawWhatTheWholeProgramDrawsWhileTheirPartShowsNothing)
{
    const LeanVariant& v = GetParam();
    const std::vector<float> leanPicture = screen->drawn(*lean, v.quiet);
    EXPECT_EQ(screen->drawn(*whole, v.quiet), leanPicture);
    EXPECT_NE(screen->drawn(*whole, v.showing), leanPicture);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(, LeanPrograms, ::testing::ValuesIn(leanVariants), testing::CaseName{});

// The frame leaves the light shafts out (their march, their blur and their
// sum with the scene) while the sun lights no air: the march must then draw
// black everywhere, and draw light once the sun is up to the horizon.
TEST_F(GlTest, LightShaftsAreBlackEverywhereWhileTheSunLightsNoAir)
{
    std::optional<ShaderProgram> shafts;
    {
        const testing::InStageFolder stage;
        ASSERT_EQ(printedBy([&] { shafts.emplace("../shader/fullscreen.vert", "../shader/volumetriclight.frag"); }),
                  "");
    }
    ScreenDraw screen;
    ASSERT_TRUE(screen.complete);
    // A shadow map that shadows nothing.
    GlTexture open = makeTexture();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, open.id());
    const std::vector<float> far(16, 1.0f);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, 4, 4, 0, GL_DEPTH_COMPONENT, GL_FLOAT, far.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glActiveTexture(GL_TEXTURE0);

    // The sun's height over the horizon (the sine of its elevation), and whether it lights the air.
    const std::pair<float, bool> heights[] = {
        {-0.6f, false}, {-0.05f, false}, {-0.04f, true}, {0.0f, true}, {0.5f, true}};
    for (const auto& [height, lights] : heights) {
        DirectionalLight sun;
        sun.direction = -0.5f * glm::vec3(0.0f, height, -std::sqrt(1.0f - height * height));
        EXPECT_EQ(sunLightsTheAir(sun), lights) << height;
        const std::vector<float> pixels = screen.drawn(*shafts, [&](ShaderProgram& p) {
            p.uniformInt("depthMap", 0);  // noise: surfaces at every depth
            p.uniformInt("lightDepthMap", 1);
            p.uniformVec3("directionalLight.direction", glm::normalize(sun.direction));
            p.uniformVec3("directionalLight.diffuse", sun.diffuse);
            p.uniformVec3("viewPos", glm::vec3(0.0f));
            p.uniformMat4("lightSpace", glm::scale(glm::mat4(1.0f), glm::vec3(0.001f)));
            p.uniformMat4("viewInv", glm::mat4(1.0f));
            p.uniformMat4("projectionInv", glm::inverse(glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 500.0f)));
            p.uniformInt("marchSteps", 16);
        });
        bool black = true;
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            black = black && pixels[i] == 0.0f && pixels[i + 1] == 0.0f && pixels[i + 2] == 0.0f;
        }
        EXPECT_EQ(black, !lights) << height;
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The force field draws a wall with the program without ripples exactly when
// the whole program would show none: no hit among the first four (the ones it
// reads) is in its first second.
TEST(ForceFieldRipples, WholeProgramForAWallExactlyWhileOneOfItsHitsRipples)
{
    struct Case {
        std::vector<glm::vec3> hits;
        bool ripples;
    };
    const Case cases[] = {
        {{}, false},
        {{{0.4f, 0.6f, 1.01f}, {0.5f, 0.5f, -0.2f}}, false},
        {{{0.4f, 0.6f, 1.01f}, {0.5f, 0.5f, 0.0f}}, true},
        {{{0.4f, 0.6f, 1.0f}}, true},
        {{{0.1f, 0.1f, 2.0f}, {0.2f, 0.2f, 3.0f}, {0.3f, 0.3f, 4.0f}, {0.4f, 0.4f, 5.0f}, {0.5f, 0.5f, 0.5f}}, false},
        {{{0.1f, 0.1f, 2.0f}, {0.2f, 0.2f, 3.0f}, {0.3f, 0.3f, 4.0f}, {0.4f, 0.4f, 0.5f}}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ForceField::ripples(c.hits), c.ripples) << c.hits.size() << " hits";
    }
}

}  // namespace
}  // namespace velmora
