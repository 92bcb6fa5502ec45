// The assembled shaders in the built stage, under the names the passes load
// them by: every program builds without a word from the driver (which also
// means each stage reads only what the one before it writes) and reads the
// staged moments the code gives it, and the lit pass and the shadow pass place
// a falling brick alike.
#include "CaseName.h"
#include "GlContext.h"
#include "core/StagedMoments.h"
#include "core/Timeline.h"
#include "render/GlHandle.h"
#include "render/ShaderProgram.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

using testing::GlTest;
using testing::printedBy;
using testing::PrintTo;

struct StagedProgram {
    const char* name;
    const char* vertex;
    const char* fragment;
    const char* geometry;
    const char* compute;
    // The staged moments the program reads: a name it lacked would be set
    // into nothing, without a word.
    std::vector<const char*> moments;
    // Whether it shades with the spot lights (the lit pass's daylight program
    // leaves them out).
    bool readsSpotLights = false;
};

const StagedProgram stagedPrograms[] = {
    {"Lit", "../shader/phong.vert", "../shader/phong.frag", nullptr, nullptr, {"bricksAppear"}, true},
    {"LitInDaylight", "../shader/phong.vert", "../shader/phong_daylight.frag", nullptr, nullptr, {"bricksAppear"}},
    {"Shadow", "../shader/depth.vert", "../shader/depth.frag", nullptr, nullptr, {"bricksAppear"}},
    {"Sky", "../shader/skybox.vert", "../shader/skybox.frag", nullptr, nullptr, {"nightFalls", "bigDrop"}},
    {"DaySky", "../shader/skybox.vert", "../shader/skybox_day.frag", nullptr, nullptr, {}},
    {"NightSky", "../shader/skybox.vert", "../shader/skybox_night.frag", nullptr, nullptr, {}},
    {"ForceField", "../shader/forcefield.vert", "../shader/forcefield.frag", nullptr, nullptr, {}},
    {"Void", "../shader/void.vert", "../shader/void.frag", nullptr, nullptr, {}},
    {"BrightPass", "../shader/bloom.vert", "../shader/bloom.frag", nullptr, nullptr, {}},
    {"Blur", "../shader/blur.vert", "../shader/blur.frag", nullptr, nullptr, {}},
    {"Compositor",
     "../shader/combine.vert",
     "../shader/combine.frag",
     nullptr,
     nullptr,
     {"creditsFrom", "creditsFull"}},
    {"CompositorShafts", "../shader/combine.vert", "../shader/combine_shafts.frag", nullptr, nullptr, {}},
    {"LightShafts", "../shader/volumetriclight.vert", "../shader/volumetriclight.frag", nullptr, nullptr, {}},
    {"ParticleSprites", "../shader/particle.vert", "../shader/particle.frag", "../shader/particle.geom", nullptr, {}},
    {"ParticleSimulation", nullptr, nullptr, nullptr, "../shader/particle.comp", {}},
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
    const std::string printed = printedBy([&] { program.emplace(p.vertex, p.fragment, p.geometry, p.compute); });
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

}  // namespace
}  // namespace velmora
