// The frame on a real context, as the viewer sees it: the ball glows where the
// frame's inputs put it, the brick field shades the floor under an overhead
// sun, and each update advances the particle systems until they die and go.
#include "GlContext.h"
#include "SimulationFixture.h"
#include "core/Lights.h"
#include "core/StagedMoments.h"
#include "core/Timeline.h"
#include "effects/ParticleRecords.h"
#include "frame/Renderer.h"
#include "frame/Show.h"
#include "render/PassState.h"
#include "render/ShaderReloader.h"
#include "simulation/Simulation.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr int frameWidth = 64;
constexpr int frameHeight = 48;

class FrameGL : public testing::StageGlTest {
protected:
    void SetUp() override
    {
        testing::StageGlTest::SetUp();
        if (!stage) {
            return;
        }
        exchange.simulation = std::make_shared<Simulation>(exchange);  // lays the brick field out
        renderer.emplace(frameWidth, frameHeight, exchange.brickPositions);
    }
    void TearDown() override
    {
        renderer.reset();
        testing::StageGlTest::TearDown();
    }

    // A frame at song position p from `eye` towards `target`, the bricks all
    // arrived, the spot lights off, nothing in the air.
    FrameInputs frameAt(double p, const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up)
    {
        FrameInputs frame;
        frame.width = frameWidth;
        frame.height = frameHeight;
        frame.view = glm::lookAt(eye, target, up);
        frame.projection = glm::perspective(glm::radians(45.0f), 4.0f / 3.0f, 0.1f, 2000.0f);
        frame.cameraPosition = eye;
        frame.songPosition = p;
        frame.brickLevel = 400;
        animateSun(frame.sun, p);
        frame.spotLights = makeSpotLights();
        frame.bricksVisible = true;
        frame.ballAndPaddleVisible = true;
        frame.brickCount = static_cast<int>(exchange.brickPositions.size());
        frame.paddlePosition = {0.0f, -25.0f, 0.0f};
        return frame;
    }

    // The window's picture: one brightness (r + g + b) a pixel, bottom row first.
    std::vector<int> draw(const FrameInputs& frame) { return draw(*renderer, frame); }
    static std::vector<int> draw(Renderer& drawing, const FrameInputs& frame)
    {
        drawing.setScreenFramebuffer(testing::screenFramebuffer());
        drawing.render(frame);
        glFinish();
        std::vector<unsigned char> rgba(static_cast<std::size_t>(frame.width * frame.height * 4));
        testing::bindScreenForReading();
        glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<int> brightness(rgba.size() / 4);
        for (std::size_t i = 0; i < brightness.size(); ++i) {
            brightness[i] = rgba[4 * i] + rgba[4 * i + 1] + rgba[4 * i + 2];
        }
        return brightness;
    }

    static double mean(const std::vector<int>& picture)
    {
        double sum = 0.0;
        for (const int value : picture) {
            sum += value;
        }
        return sum / static_cast<double>(picture.size());
    }

    std::optional<Renderer> renderer;
};

TEST_F(FrameGL, TheBallGlowsWhereTheFramePutsIt)
{
    // From inside the arena, level with the ball, 12 units off: the ball in
    // the middle of the picture, then moved out of it.
    const glm::vec3 eye{0.0f, -12.0f, 12.0f};
    FrameInputs frame = frameAt(0.2, eye, {0.0f, -12.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    frame.ballPosition = {0.0f, -12.0f, 0.0f};
    const std::vector<int> centred = draw(frame);
    frame.ballPosition = {6.0f, -12.0f, 0.0f};
    const std::vector<int> moved = draw(frame);
    const std::size_t middle = static_cast<std::size_t>(frameHeight / 2 * frameWidth + frameWidth / 2);
    EXPECT_GT(centred[middle], moved[middle] + 100) << "no ball in the middle of the picture";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// At night the last composition reads the scene itself: nothing of the day's
// frame before it shows through.
TEST_F(FrameGL, ANightFrameAfterADayFrameIsTheNightFrameAlone)
{
    double night = -1.0;
    for (int i = 0; i <= 100 && night < 0.0; ++i) {
        DirectionalLight sun;
        animateSun(sun, i / 100.0);
        night = sunLightsTheAir(sun) ? -1.0 : i / 100.0;
    }
    ASSERT_GE(night, 0.0) << "a night in the song";
    const glm::vec3 eye{0.0f, -12.0f, 12.0f};
    const FrameInputs day = frameAt(0.2, eye, {0.0f, -12.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    ASSERT_TRUE(sunLightsTheAir(day.sun));
    const FrameInputs dark = frameAt(night, eye, {0.0f, -12.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    draw(day);
    const std::vector<int> afterDay = draw(dark);
    Renderer alone(frameWidth, frameHeight, exchange.brickPositions);
    EXPECT_EQ(afterDay, draw(alone, dark));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A wall the ball has just struck ripples around the hit: the same frame with
// every wall struck in its middle a fifth of a second ago is not the frame
// with no wall struck (a wall drawn by the calm program would be).
TEST_F(FrameGL, AStruckWallRipplesInTheFrame)
{
    const glm::vec3 eye{0.0f, -12.0f, 12.0f};
    FrameInputs calm = frameAt(0.2, eye, {0.0f, -12.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    FrameInputs struck = calm;
    for (std::vector<glm::vec3>& hits : struck.wallRipples) {
        hits = {{0.5f, 0.5f, 0.2f}, {0.25f, 0.6f, 0.3f}};
    }
    const std::vector<int> still = draw(calm);
    const std::vector<int> rippling = draw(struck);
    std::size_t changed = 0;
    for (std::size_t i = 0; i < still.size(); ++i) {
        changed += std::abs(still[i] - rippling[i]) > 6 ? 1 : 0;
    }
    EXPECT_GT(changed, still.size() / 50) << "no ripple on the struck walls";
    EXPECT_EQ(draw(calm), still) << "the calm walls again once the ripples are spent";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The spot lights colour what their cones reach while they are on, textured
// meshes (the bricks by a wall, the beams swung in over them) and untextured
// ones (the landscape beyond the arena, the beams at their widest) alike; off again,
// the frame is the one before.
TEST_F(FrameGL, TheSpotLightsShowWhileTheyAreOn)
{
    const struct {
        const char* name;
        glm::vec3 eye;
        glm::vec3 target;
        bool swungIn;  // the beams at their steepest, else at their widest
    } views[] = {
        {"the bricks by a wall", {18.0f, 12.0f, 8.0f}, {22.0f, 0.0f, 0.0f}, true},
        {"the landscape", {0.0f, -12.0f, 20.0f}, {0.0f, -20.0f, 0.0f}, false},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.name);
        FrameInputs frame = frameAt(0.5, view.eye, view.target, {0.0f, 1.0f, 0.0f});
        frame.ballPosition = {0.0f, -12.0f, 0.0f};
        for (SpotLight& light : frame.spotLights) {
            animateSpotLight(light, view.swungIn ? 0.01 : 0.0);
        }
        const std::vector<int> dark = draw(frame);
        frame.spotLightsOn = true;
        const std::vector<int> lit = draw(frame);
        std::size_t changed = 0;
        for (std::size_t i = 0; i < dark.size(); ++i) {
            changed += std::abs(lit[i] - dark[i]) > 6 ? 1 : 0;
        }
        EXPECT_GT(changed, dark.size() / 10) << "no spot light in view";
        frame.spotLightsOn = false;
        EXPECT_EQ(draw(frame), dark) << "the spot lights once they are off again";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The sky is drawn with the day sky's program up to nightfall, the blend's
// from there to the big drop and the nebula's after it: at either change the
// sky is the same on both sides (two thousandths of a second apart), as
// the blend is continuous.
TEST_F(FrameGL, TheSkyIsTheSameOnBothSidesOfAChangeOfItsProgram)
{
    for (const double change : {moments::nightFalls, moments::bigDrop}) {
        SCOPED_TRACE("at " + std::to_string(change));
        // Out of the arena, looking away from it: sky only.
        const auto sky = [&](double p) {
            return draw(frameAt(p, {0.0f, 0.0f, 100.0f}, {0.0f, 0.0f, 200.0f}, {0.0f, 1.0f, 0.0f}));
        };
        const std::vector<int> before = sky(change - 5e-6);
        const std::vector<int> after = sky(change + 5e-6);
        int largest = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            largest = std::max(largest, std::abs(before[i] - after[i]));
        }
        // (The sun moves on a little meanwhile, and the light it sheds with it:
        // frames as far apart on one side of a change differ by about 20.)
        EXPECT_LE(largest, 48) << "brightness apart at the worst pixel, of 765";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// At the end the credits come up over the picture, in a square as tall as
// the frame and centred: from just before they begin to once they are fully
// there the picture changes inside that square far more than beside it
// (where only what the song's position moves elsewhere changes). A
// composition that drew the last frames with the program left without the
// credits' code would change both alike.
TEST_F(FrameGL, TheCreditsComeUpOverTheLastFrames)
{
    const glm::vec3 eye{0.0f, -12.0f, 12.0f};
    const FrameInputs before = frameAt(moments::creditsFrom - 0.002, eye, {0.0f, -12.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    FrameInputs credits = before;
    credits.songPosition = moments::creditsFull + 0.005;
    const std::vector<int> plain = draw(before);
    const std::vector<int> titled = draw(credits);
    // The mean change of the columns [from, to).
    const auto change = [&](int from, int to) {
        double sum = 0.0;
        for (int y = 0; y < frameHeight; ++y) {
            for (int x = from; x < to; ++x) {
                const auto i = static_cast<std::size_t>(y * frameWidth + x);
                sum += std::abs(plain[i] - titled[i]);
            }
        }
        return sum / static_cast<double>((to - from) * frameHeight);
    };
    constexpr int squareFrom = (frameWidth - frameHeight) / 2;
    const double inside = change(squareFrom + 4, squareFrom + frameHeight - 4);
    const double beside = (change(0, squareFrom - 1) + change(squareFrom + frameHeight + 1, frameWidth)) / 2.0;
    EXPECT_GT(inside, beside + 20.0) << "no credits over the last frames (change inside " << inside << ", beside "
                                     << beside << ")";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The targets follow the window's framebuffer: after the size changes, up or
// down, the frame is the one a renderer made at that size draws (no band of
// the old size, nothing read past a target, nothing of the old frame's glow).
TEST_F(FrameGL, AfterTheSizeChangesTheFrameIsTheOneMadeAtThatSize)
{
    const glm::vec3 eye{0.0f, -12.0f, 12.0f};
    FrameInputs frame = frameAt(0.2, eye, {0.0f, -12.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    frame.ballPosition = {0.0f, -12.0f, 0.0f};
    draw(frame);
    const struct {
        int width;
        int height;
    } sizes[] = {{32, 24}, {64, 64}, {1, 40}, {48, 1}, {frameWidth, frameHeight}};
    // The full-screen quad is the last-made renderer's: the renderer made at
    // each size lives on until the next is made, so the other always has one.
    std::optional<Renderer> madeAtTheSize;
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        frame.width = size.width;
        frame.height = size.height;
        frame.projection = glm::perspective(
            glm::radians(45.0f), static_cast<float>(size.width) / static_cast<float>(size.height), 0.1f, 2000.0f);
        const std::vector<int> resized = draw(frame);
        EXPECT_EQ(renderer->width(), size.width);
        EXPECT_EQ(renderer->height(), size.height);
        madeAtTheSize.reset();
        madeAtTheSize.emplace(size.width, size.height, exchange.brickPositions);
        const std::vector<int> fresh = draw(*madeAtTheSize, frame);
        ASSERT_EQ(resized.size(), fresh.size());
        int largest = 0;
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            largest = std::max(largest, std::abs(resized[i] - fresh[i]));
        }
        EXPECT_LE(largest, 3) << "brightness apart at the worst pixel, of 765";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Every level of the quality table makes its targets and draws the scene at
// its size, the picture scaled up to the whole window; and a renderer moved to
// a level or a scale, either way, draws what one made there from the start.
TEST_F(FrameGL, EveryQualityDrawsTheWholePictureAndAChangeEqualsAStartThere)
{
    const glm::vec3 eye{0.0f, -12.0f, 12.0f};
    FrameInputs frame = frameAt(0.2, eye, {0.0f, -12.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    frame.ballPosition = {0.0f, -12.0f, 0.0f};
    const std::vector<int> full = draw(frame);
    const struct {
        QualityLevel level;
        float scale;
    } qualities[] = {{QualityLevel::High, 1.0f},
                     {QualityLevel::Low, 1.0f},
                     {QualityLevel::Low, 0.7f},
                     {QualityLevel::Medium, 0.85f},
                     {QualityLevel::Full, 1.0f}};
    std::optional<Renderer> madeThere;  // lives on: see the test above
    for (const auto& quality : qualities) {
        SCOPED_TRACE(std::string(qualityRow(quality.level).name) + " at " + std::to_string(quality.scale));
        renderer->setQuality(quality.level, quality.scale);
        const std::vector<int> moved = draw(frame);
        const float sceneScale = qualityRow(quality.level).renderScale * quality.scale;
        EXPECT_EQ(renderer->sceneWidth(), std::lround(frameWidth * sceneScale));
        EXPECT_EQ(renderer->sceneHeight(), std::lround(frameHeight * sceneScale));
        madeThere.reset();
        madeThere.emplace(frameWidth, frameHeight, exchange.brickPositions);
        madeThere->setQuality(quality.level, quality.scale);
        const std::vector<int> fresh = draw(*madeThere, frame);
        int largest = 0;
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            largest = std::max(largest, std::abs(moved[i] - fresh[i]));
        }
        EXPECT_LE(largest, 3) << "brightness apart at the worst pixel, of 765";
        // The whole window is drawn, the ball in the middle of it.
        const std::size_t middle = static_cast<std::size_t>(frameHeight / 2 * frameWidth + frameWidth / 2);
        EXPECT_GT(moved[middle], 300) << "the ball";
        EXPECT_GT(moved[static_cast<std::size_t>(frameWidth * frameHeight - 1)], 30) << "the far corner";
        EXPECT_NEAR(mean(moved), mean(full), 0.15 * mean(full)) << "the picture of the full frame";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The warm-up before the song draws every program on frames of its own, at
// its own size and quality: the frame after it is the frame alone, at the
// quality the renderer had, with no particle of the warm-up left.
TEST_F(FrameGL, AFrameAfterTheWarmUpIsTheFrameAlone)
{
    const glm::vec3 eye{0.0f, -12.0f, 12.0f};
    FrameInputs frame = frameAt(0.2, eye, {0.0f, -12.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    frame.ballPosition = {0.0f, -12.0f, 0.0f};  // where the warm-up's burst starts: in the middle
    for (const float scale : {1.0f, 0.85f}) {
        SCOPED_TRACE(scale);
        renderer->setQuality(QualityLevel::Medium, scale);
        renderer->warmUp(frame);
        const std::vector<int> warmed = draw(frame);
        EXPECT_EQ(renderer->sceneWidth(),
                  std::lround(frameWidth * qualityRow(QualityLevel::Medium).renderScale * scale));
        Renderer alone(frameWidth, frameHeight, exchange.brickPositions);
        alone.setQuality(QualityLevel::Medium, scale);
        EXPECT_EQ(warmed, draw(alone, frame));
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FrameGL, TheBrickFieldShadesTheFloorUnderAnOverheadSun)
{
    // The sun straight above the arena (a quarter turn), looking down at the
    // floor from under the field: the bricks' shadow darkens it.
    const double noon = 90.0 / 730.0;
    FrameInputs frame = frameAt(noon, {0.0f, -5.0f, 0.0f}, {0.0f, -25.0f, 0.0f}, {0.0f, 0.0f, -1.0f});
    frame.ballAndPaddleVisible = false;
    const double shaded = mean(draw(frame));
    frame.brickCount = 0;
    const double open = mean(draw(frame));
    EXPECT_LT(shaded, 0.8 * open) << "the field casts no shadow on the floor";
}

TEST_F(FrameGL, EachUpdateAdvancesTheParticlesUntilTheyDieAndGo)
{
    const SimulationTake nothing;
    const std::vector<ParticleSpawn> hit = {{{0.0f, 0.0f, 0.0f}, brickHitParticleCount, brickHitParticleColour}};
    renderer->update(nothing, particleRequests(0, hit), 0.1f);
    EXPECT_EQ(renderer->particleSystemCount(), 1u);
    // A burst's particles live at most 1.5 s.
    for (int update = 0; update < 20; ++update) {
        renderer->update(nothing, {}, 0.1f);
    }
    EXPECT_EQ(renderer->particleSystemCount(), 0u) << "the burst never ended";
}

// Once every brick has landed, the faces between touching bricks are left
// out: the field looks as it does drawn whole. The frame with the landing
// level's own value draws every face; the same field from the next level on
// draws only the open sides, and has landed completely by then.
TEST_F(FrameGL, TheBrickFieldWithoutItsInnerFacesLooksAsItDoesWhole)
{
    const glm::vec3 eye{55.0f, 45.0f, 65.0f};
    const glm::vec3 target{0.0f, 10.0f, 0.0f};
    // The song position a given fraction of the way through a level.
    const auto songPositionAt = [](int level, double fraction) {
        return static_cast<double>(static_cast<float>(moments::bricksAppear)) + (level + fraction) / 450.0;
    };
    // At most 1 % of the pixels differ by more than 6 (of 765), and none by
    // more than a quarter: the samples in the hairline seams between bricks.
    const auto expectAlike = [](const std::vector<int>& a, const std::vector<int>& b) {
        ASSERT_EQ(a.size(), b.size());
        std::size_t differing = 0;
        int largest = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const int difference = std::abs(a[i] - b[i]);
            differing += difference > 6 ? 1 : 0;
            largest = std::max(largest, difference);
        }
        EXPECT_LE(differing, a.size() / 100);
        EXPECT_LE(largest, 765 / 4);
    };
    struct Case {
        const char* name;
        int level;  // the frame's level: up to bricksArrivedLevel every face draws
        double fraction;
    } cases[] = {
        {"every face, the last brick just landed", bricksArrivedLevel, 0.95},
        {"open sides from the first level they are used", bricksArrivedLevel + 1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double p = songPositionAt(c.level, c.fraction);
        FrameInputs frame = frameAt(p, eye, target, {0.0f, 1.0f, 0.0f});
        frame.brickLevel = c.level;
        const std::vector<int> drawn = draw(frame);
        frame.brickLevel = 400;  // long landed: the open sides only
        const std::vector<int> landed = draw(frame);
        expectAlike(drawn, landed);
        EXPECT_GT(mean(landed), 30.0) << "a dark picture";
    }
    // A field with a hole in it opens the sides around the hole.
    std::vector<glm::vec3> holed = exchange.brickPositions;
    holed.erase(holed.begin() + static_cast<std::ptrdiff_t>(holed.size() / 2), holed.end());
    renderer->uploadBricks(holed);
    FrameInputs frame = frameAt(songPositionAt(bricksArrivedLevel, 0.95), eye, target, {0.0f, 1.0f, 0.0f});
    frame.brickCount = static_cast<int>(holed.size());
    frame.brickLevel = bricksArrivedLevel;
    const std::vector<int> whole = draw(frame);
    frame.brickLevel = 400;
    expectAlike(whole, draw(frame));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Every program rebuilt from its files as they are (F5) draws the picture it
// drew: nothing a program was given once, at its start, is lost, and every
// uniform, the spot lights' arrays included, is found again.
TEST_F(FrameGL, EveryProgramRebuiltFromTheSameFilesDrawsTheSamePicture)
{
    FrameInputs frame = frameAt(0.5, {0.0f, -12.0f, 20.0f}, {0.0f, -20.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    frame.spotLightsOn = true;
    frame.ballPosition = {0.0f, -12.0f, 0.0f};
    const std::vector<int> before = draw(frame);
    ASSERT_EQ(draw(frame), before) << "the same frame twice differs: nothing to compare with";
    ShaderReloader reloader(renderer->programs());
    const std::vector<std::string> said = reloader.reloadAll();
    EXPECT_EQ(said, (std::vector<std::string>{"Reloaded every shader: " + std::to_string(renderer->programs().size()) +
                                              " programs rebuilt"}));
    EXPECT_EQ(draw(frame), before);
    frame.spotLightsOn = false;
    draw(frame);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The live reload reaches every program the frame draws with: each GL
// program alive after a busy frame (spot lights, particles, a ripple, the
// credits) is one of the renderer's, none made beside its set.
TEST_F(FrameGL, EveryProgramTheFrameMadeIsOneTheReloadSees)
{
    FrameInputs frame = frameAt(0.97, {0.0f, -12.0f, 20.0f}, {0.0f, -20.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    frame.spotLightsOn = true;
    frame.wallRipples[0] = {{0.5f, 0.5f, 0.2f}};
    const std::vector<ParticleSpawn> hit = {{{0.0f, 0.0f, 0.0f}, brickHitParticleCount, brickHitParticleColour}};
    renderer->update(SimulationTake{}, particleRequests(0, hit), 0.1f);
    draw(frame);
    std::set<GLuint> known;
    for (const ShaderProgram* program : renderer->programs()) {
        known.insert(program->id());
    }
    for (GLuint name = 1; name < 4096; ++name) {
        if (glIsProgram(name) == GL_TRUE) {
            EXPECT_TRUE(known.contains(name)) << "program " << name << " is not in the renderer's set";
        }
    }
}

// A person at work: the stage's shaders kept assembled from the sources by
// scripts/shaders.sh, a source edited, and the running frame's next look at
// its files rebuilds exactly the programs built from it (each variant of
// it), which then draw the edit; then a snippet edited, and every program
// whose files include it is rebuilt.
TEST_F(FrameGL, AnEditedSourceOrSnippetRebuildsEveryProgramBuiltFromIt)
{
    namespace fs = std::filesystem;
    const fs::path sources = dir / "sources";
    const fs::path ownStage = dir / "stage";
    fs::create_directories(sources / "cmake");
    fs::create_directories(sources / "scripts");
    fs::copy(fs::path(VELMORA_SOURCE_DIR) / "shader", sources / "shader", fs::copy_options::recursive);
    fs::copy(fs::path(VELMORA_SOURCE_DIR) / "cmake" / "AssembleShader.cmake", sources / "cmake");
    fs::copy(fs::path(VELMORA_SOURCE_DIR) / "scripts" / "shaders.sh", sources / "scripts");
    fs::create_directories(ownStage / "bin");
    fs::copy(fs::path(VELMORA_STAGE_DIR) / "shader", ownStage / "shader");
    fs::create_directory_symlink(fs::path(VELMORA_STAGE_DIR) / "assets", ownStage / "assets");

    renderer.reset();
    fs::current_path(ownStage / "bin");  // the fixture goes back to where it was
    renderer.emplace(frameWidth, frameHeight, exchange.brickPositions);
    std::vector<GLuint> names;
    for (const ShaderProgram* program : renderer->programs()) {
        names.push_back(program->id());
    }
    ShaderReloader reloader(renderer->programs());
    // Out of the arena, looking away from it: sky only.
    const FrameInputs frame = frameAt(0.2, {0.0f, 0.0f, 100.0f}, {0.0f, 0.0f, 200.0f}, {0.0f, 1.0f, 0.0f});
    const std::vector<int> before = draw(frame);

    const fs::path sky = sources / "shader" / "skybox.frag";
    std::ifstream in(sky);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t main = text.find("void main()");
    ASSERT_NE(main, std::string::npos);
    text.replace(main, 11, "void skyMain()");
    text += "\nvoid main()\n{\n    skyMain();\n    fragColor.rgb = vec3(4.0, 0.0, 4.0);\n}\n";
    std::ofstream(sky) << text;
    const std::string command = "bash '" + (sources / "scripts" / "shaders.sh").string() + "' --once '" +
                                ownStage.string() + "' > '" + (dir / "staged.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::vector<std::string> said = reloader.reloadChanged();
    EXPECT_EQ(said, (std::vector<std::string>{"Reloaded ../shader/skybox.frag: 3 programs rebuilt"}));
    std::vector<GLuint> rebuilt;
    const std::vector<ShaderProgram*> programs = renderer->programs();
    for (std::size_t i = 0; i < programs.size(); ++i) {
        if (programs[i]->id() != names[i]) {
            rebuilt.push_back(static_cast<GLuint>(i));
        }
    }
    EXPECT_EQ(rebuilt.size(), 3u);
    const std::vector<int> after = draw(frame);
    const auto magenta = std::count_if(after.begin(), after.end(), [](int value) { return value >= 500; });
    EXPECT_GT(magenta, static_cast<long>(after.size() / 2)) << "the sky is not the edit's";
    EXPECT_LT(std::count_if(before.begin(), before.end(), [](int value) { return value >= 500; }), magenta);

    // The bricks' arrival, shared by the lit pass's four programs and the
    // shadow pass's: a comment added is enough to restage both files.
    std::ofstream(sources / "shader" / "include" / "brick_arrival.glsl", std::ios::app) << "// edited\n";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(reloader.reloadChanged(),
              (std::vector<std::string>{"Reloaded ../shader/phong.vert, ../shader/depth.vert: 5 programs rebuilt"}));
}

// Paused, the show's frames are one picture: the particles in the air hang
// where they are (and go on when played again).
TEST_F(FrameGL, PausedUpdatesDrawOnePictureWithTheParticlesHeld)
{
    renderer.reset();  // the show's frame is the one drawn
    Settings chosen;
    chosen.cameraMode = "free";
    Show show(chosen, exchange);
    constexpr int width = 160;
    constexpr int height = 120;
    show.createFrame(width, height);
    const auto picture = [&](double p, double deltaTime, bool paused) {
        exchange.progress = p;
        show.update(ShowStep{.songPosition = p,
                             .clockTime = 60.0,
                             .deltaTime = deltaTime,
                             .keys = {},
                             .paused = paused,
                             .width = width,
                             .height = height});
        show.renderer().setScreenFramebuffer(testing::screenFramebuffer());
        show.compose();
        glFinish();
        std::vector<unsigned char> rgba(static_cast<std::size_t>(width * height * 4));
        testing::bindScreenForReading();
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    };
    // The first drop's fountains start, and rise for a second.
    const double drop = 0.2975;
    picture(0.2960, 0.1, false);
    std::vector<unsigned char> held;
    for (int frame = 0; frame < 10; ++frame) {
        held = picture(drop, 0.1, false);
    }
    ASSERT_GT(show.renderer().particleSystemCount(), 0u);
    const auto differing = [&](const std::vector<unsigned char>& other) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < held.size(); ++i) {
            count += other[i] != held[i] ? 1 : 0;
        }
        return count;
    };
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(differing(picture(drop, 0.1, true)), 0u) << "colour values of a paused frame moved";
    }
    EXPECT_GT(differing(picture(drop, 0.1, false)), 100u) << "no particles in view: the test sees nothing";
    show.releaseFrame();
}

}  // namespace
}  // namespace velmora
