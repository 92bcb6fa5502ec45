#include "frame/Renderer.h"

#include "core/Lights.h"
#include "core/Timeline.h"
#include "effects/ParticleRecords.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

constexpr std::array framePasses{
    FramePass{"shadow", &Renderer::shadowPass},
    FramePass{"lit", &Renderer::litPass},
    FramePass{"sky", &Renderer::skyPass},
    FramePass{"void", &Renderer::voidPass},
    FramePass{"force field", &Renderer::forceFieldPass},
    FramePass{"particles", &Renderer::particlePass},
    FramePass{"resolve", &Renderer::resolvePass},
    FramePass{"volumetric", &Renderer::volumetricPass, lightShaftsRun},
    FramePass{"compositor 1", &Renderer::shaftsCompositePass, lightShaftsRun},
    FramePass{"bloom", &Renderer::bloomPass},
    FramePass{"compositor 2", &Renderer::screenCompositePass, runsAlways, true},
};

glm::mat4 placedAt(const glm::vec3& position)
{
    return glm::translate(glm::mat4(1.0f), position);
}

}  // namespace

Renderer::Renderer(int width, int height, const std::vector<glm::vec3>& standingBricks)
    : width_(width),
      height_(height),
      sceneWidth_(width),
      sceneHeight_(height),
      skybox_(programSet_),
      voidSphere_(programSet_),
      forceField_(programSet_),
      compositor_(programSet_),
      bloom_(programSet_, width, height),
      volumetricLight_(programSet_, width, height),
      lightingPass_(programSet_, static_cast<GLuint>(width), static_cast<GLuint>(height)),
      shadowMap_(programSet_, 0),
      sceneModels_(standingBricks),
      sceneTarget_("resolved scene", static_cast<GLuint>(width), static_cast<GLuint>(height), GL_RGBA16F, GL_FLOAT,
                   false),
      compositeTarget_("scene with light shafts", static_cast<GLuint>(width), static_cast<GLuint>(height), GL_RGBA16F,
                       GL_FLOAT, false),
      particlePrograms_(programSet_),
      particlePool_(particlePrograms_)
{}

void Renderer::resize(int width, int height)
{
    const QualityRow& row = qualityRow(level_);
    const float sceneScale = row.renderScale * scale_;
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * sceneScale)));
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * sceneScale)));
    const auto w = static_cast<GLuint>(sceneWidth);
    const auto h = static_cast<GLuint>(sceneHeight);
    shadowMap_.resize(row.shadowMapSize);
    lightingPass_.resize(w, h, row.samples);
    sceneTarget_.resize(w, h);
    compositeTarget_.resize(w, h);
    // The glow and the shafts spread as far over the picture as at full
    // quality (the shafts blur in the same passes at every level).
    const QualityRow& full = qualityRow(QualityLevel::Full);
    volumetricLight_.setQuality(sceneWidth, sceneHeight, 1.0f / row.shaftsScale, row.marchSteps,
                                blurReach(sceneScale, row.shaftsScale, 1, full.shaftsScale, 1));
    bloom_.setQuality(sceneWidth, sceneHeight, 1.0f / row.bloomScale, row.bloomPasses,
                      blurReach(sceneScale, row.bloomScale, row.bloomPasses, full.bloomScale, full.bloomPasses));
    width_ = width;
    height_ = height;
    sceneWidth_ = sceneWidth;
    sceneHeight_ = sceneHeight;
    qualityChanged_ = false;
}

void Renderer::setQuality(QualityLevel level, float scale)
{
    if (level != level_ || scale != scale_) {
        level_ = level;
        scale_ = scale;
        qualityChanged_ = true;
    }
}

void Renderer::uploadBricks(const std::vector<glm::vec3>& standingBricks)
{
    sceneModels_.uploadBricks(standingBricks);
}

void Renderer::spawnParticles(const std::vector<ParticleRequest>& requests)
{
    for (const ParticleRequest& request : requests) {
        particlePool_.spawn(request);
    }
}

std::vector<ShaderProgram*> Renderer::programs()
{
    return programSet_.all();
}

void Renderer::advanceParticles(float deltaTime)
{
    // No time (a paused show) leaves every particle where it is, unrepacked
    // (the pool's rule: repacked billboards would blend in another order and
    // flicker).
    particlePool_.advance(deltaTime);
}

void Renderer::update(const SimulationTake& take, const std::vector<ParticleRequest>& newParticles, float deltaTime)
{
    if (take.standingBricks) {
        uploadBricks(*take.standingBricks);
    }
    spawnParticles(newParticles);
    advanceParticles(deltaTime);
}

void Renderer::warmUp(const FrameInputs& frame)
{
    const QualityLevel level = level_;
    const float scale = scale_;
    setQuality(QualityLevel::Low, 1.0f);
    spawnParticles({ParticleRequest{frame.ballPosition, 64u, glm::vec3{1.0f}, burstMode, glm::vec3{0.0f}}});
    advanceParticles(1.0f / 64.0f);
    DirectionalLight night;
    night.direction = glm::vec3{0.0f, 0.5f, 0.0f};  // from below the ground: no shafts
    for (int variant = 0; variant < 4; ++variant) {
        FrameInputs warm = frame;
        warm.width = 128;
        warm.height = 96;
        warm.spotLightsOn = (variant & 1) != 0;
        warm.sun = (variant & 2) != 0 ? DirectionalLight{} : night;  // the default sun lights the air
        warm.songPosition = variant < 2 ? 1.0 : 0.0;                 // with the credits, without
        render(warm);
    }
    dropParticles();
    level_ = level;
    scale_ = scale;
    qualityChanged_ = true;  // the next frame makes its targets again at its own size and quality
}

std::span<const FramePass> Renderer::passes()
{
    return framePasses;
}

void Renderer::render(const FrameInputs& frame)
{
    if (frame.width <= 0 || frame.height <= 0) {
        return;
    }
    if (frame.width != width_ || frame.height != height_ || qualityChanged_) {
        resize(frame.width, frame.height);
    }
    // The scene and its post passes at the scene's size; the last pass
    // scales the picture up to the window (bilinear, as its images are read).
    // (Assigned, not made: the ripple lists keep their storage frame to frame.)
    scene_ = frame;
    scene_.width = sceneWidth_;
    scene_.height = sceneHeight_;
    for (const FramePass& pass : framePasses) {
        const FrameInputs& inputs = pass.atWindowSize ? frame : scene_;
        if (pass.runs(inputs)) {
            glPushDebugGroup(GL_DEBUG_SOURCE_APPLICATION, 0, -1, pass.name);
            (this->*pass.run)(inputs);
            glPopDebugGroup();
        }
    }
}

void Renderer::shadowPass(const FrameInputs& frame)
{
    // The map always, the bricks once they appear, the ball and the paddle
    // once they move.
    shadowMap_.begin(frame);
    shadowMap_.drawModel(*sceneModels_.map);
    if (frame.bricksVisible) {
        shadowMap_.drawInstanced(*sceneModels_.brick, frame.brickCount);
        if (frame.ballAndPaddleVisible) {
            sceneModels_.ball->modelMatrix = placedAt(frame.ballPosition);
            sceneModels_.paddle->modelMatrix = placedAt(frame.paddlePosition);
            shadowMap_.drawModel(*sceneModels_.ball);
            shadowMap_.drawModel(*sceneModels_.paddle);
        }
    }
}

void Renderer::litPass(const FrameInputs& frame)
{
    lightingPass_.begin(frame, shadowMap_.depthTexture());
    lightingPass_.drawModel(*sceneModels_.map, false);
    if (frame.bricksVisible) {
        if (frame.ballAndPaddleVisible) {
            sceneModels_.ball->modelMatrix = placedAt(frame.ballPosition);
            sceneModels_.paddle->modelMatrix = placedAt(frame.paddlePosition);
            lightingPass_.drawModel(*sceneModels_.ball, true);
            lightingPass_.drawModel(*sceneModels_.paddle, false);
        }
        // Once every brick sits in its cell, the faces between touching
        // bricks are inside the pair and are left out. (This software
        // rasteriser shades a fragment behind the depth buffer as fully as a
        // visible one when the target has several samples.)
        const std::vector<Mesh::InstancedPart>& faces = sceneModels_.brickFaces;
        if (frame.brickLevel <= bricksArrivedLevel || faces.empty()) {
            lightingPass_.drawInstanced(*sceneModels_.brick, frame.brickCount);
        } else {
            lightingPass_.drawInstancedParts(*sceneModels_.brick, faces);
        }
    }
}

// The sky, the void, the force field and the particles draw into the lit
// pass's target, each with its own variation of the lit pass's state.
void Renderer::skyPass(const FrameInputs& frame)
{
    skybox_.draw(frame, lightingPass_.passState());
}

void Renderer::voidPass(const FrameInputs& frame)
{
    voidSphere_.draw(frame, lightingPass_.passState());
}

void Renderer::forceFieldPass(const FrameInputs& frame)
{
    forceField_.draw(frame, lightingPass_.passState());
}

void Renderer::particlePass(const FrameInputs& frame)
{
    particlePool_.draw(frame, lightingPass_.passState());
}

void Renderer::resolvePass(const FrameInputs& frame)
{
    // The four samples become one, colour and depth (the depth only for the
    // light shafts, which go without it at night). A blit ignores depth test,
    // culling and blending; it copies the window's rectangle whole.
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget_.framebuffer());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, lightingPass_.target().framebuffer());
    const GLbitfield resolved = lightShaftsRun(frame) ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT;
    glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height, resolved, GL_NEAREST);
}

// While the sun lights no air (about half the show), the shafts would be
// black everywhere and their sum with the scene the scene itself: the march,
// its blur and the sum do not run (their rule in the table), and the last
// composition reads the resolved scene.
void Renderer::volumetricPass(const FrameInputs& frame)
{
    volumetricLight_.apply(frame, shadowMap_.depthTexture(), sceneTarget_.depthTexture());
}

void Renderer::shaftsCompositePass(const FrameInputs& frame)
{
    compositor_.apply(frame, volumetricLight_.resultTexture(), sceneTarget_.colorTexture(),
                      compositeTarget_.framebuffer(), 1);
}

void Renderer::bloomPass(const FrameInputs& /*frame*/)
{
    bloom_.apply(sceneTarget_.colorTexture());
}

void Renderer::screenCompositePass(const FrameInputs& frame)
{
    const GLuint scene = lightShaftsRun(frame) ? compositeTarget_.colorTexture() : sceneTarget_.colorTexture();
    compositor_.apply(frame, scene, bloom_.resultTexture(), screenFramebuffer_, 2);
}

}  // namespace velmora
