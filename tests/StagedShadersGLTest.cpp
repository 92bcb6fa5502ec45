// The assembled shaders in the built stage, under the names the passes load
// them by: every program builds without a word from the driver (which also
// means each stage reads only what the one before it writes).
#include "CaseName.h"
#include "GlContext.h"
#include "render/ShaderProgram.h"

#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

using testing::GlTest;
using testing::PrintTo;
using testing::printedBy;

struct StagedProgram {
    const char* name;
    const char* vertex;
    const char* fragment;
    const char* geometry;
    const char* compute;
};

const StagedProgram stagedPrograms[] = {
    {"Lit", "../shader/phong.vert", "../shader/phong.frag", nullptr, nullptr},
    {"Shadow", "../shader/depth.vert", "../shader/depth.frag", nullptr, nullptr},
    {"Sky", "../shader/skybox.vert", "../shader/skybox.frag", nullptr, nullptr},
    {"ForceField", "../shader/forcefield.vert", "../shader/forcefield.frag", nullptr, nullptr},
    {"Void", "../shader/void.vert", "../shader/void.frag", nullptr, nullptr},
    {"BrightPass", "../shader/bloom.vert", "../shader/bloom.frag", nullptr, nullptr},
    {"Blur", "../shader/blur.vert", "../shader/blur.frag", nullptr, nullptr},
    {"Compositor", "../shader/combine.vert", "../shader/combine.frag", nullptr, nullptr},
    {"LightShafts", "../shader/volumetriclight.vert", "../shader/volumetriclight.frag", nullptr, nullptr},
    {"ParticleSprites", "../shader/particle.vert", "../shader/particle.frag", "../shader/particle.geom", nullptr},
    {"ParticleSimulation", nullptr, nullptr, nullptr, "../shader/particle.comp"},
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

TEST_P(StagedShaders, BuildWithoutAWord)
{
    const StagedProgram& p = GetParam();
    std::optional<ShaderProgram> program;
    const std::string printed = printedBy([&] { program.emplace(p.vertex, p.fragment, p.geometry, p.compute); });
    EXPECT_EQ(printed, "");
    GLint linked = 0;
    glGetProgramiv(program->id(), GL_LINK_STATUS, &linked);
    EXPECT_TRUE(linked);
}

INSTANTIATE_TEST_SUITE_P(, StagedShaders, ::testing::ValuesIn(stagedPrograms), testing::CaseName{});

}  // namespace
}  // namespace velmora
