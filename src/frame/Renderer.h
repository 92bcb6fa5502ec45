// The frame as one object: every pass and target of the frame, owned by value,
// made in the start-up order and destroyed in reverse by the language; the
// frame's update steps; and the one table of the frame's passes that the
// demo, the stills renderer and the pass benchmark all run.
//
// A Renderer needs a current OpenGL context for its whole life, and reads
// nothing of the program's state but the FrameInputs it is given.
#pragma once

#include "core/FrameInputs.h"
#include "core/Quality.h"
#include "effects/Bloom.h"
#include "effects/Compositor.h"
#include "effects/ForceField.h"
#include "effects/ParticlePool.h"
#include "effects/ParticleRecords.h"
#include "effects/Skybox.h"
#include "effects/VoidSphere.h"
#include "frame/SimulationExchange.h"
#include "lighting/LightingPass.h"
#include "lighting/ShadowMap.h"
#include "lighting/VolumetricLight.h"
#include "render/RenderTarget.h"
#include "render/SceneModels.h"

#include "core/PassRules.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace velmora {

class Renderer;

// One pass of the frame, by name, for the table below: what it does, and
// when it runs (a rule on the frame's inputs alone, core/PassRules.h). All
// but the last run at the scene's size; the last writes the window at its
// own. Each runs inside a debug group of its name, so a frame capture
// (apitrace, RenderDoc) shows the passes.
struct FramePass {
    const char* name;
    void (Renderer::*run)(const FrameInputs&);
    bool (*runs)(const FrameInputs&) = runsAlways;
    bool atWindowSize = false;
};

class Renderer {
public:
    // Every target is made at width x height, the window's framebuffer; the
    // brick instances start as `standingBricks`. Throws FrameTargetError when
    // a target cannot be made.
    Renderer(int width, int height, const std::vector<glm::vec3>& standingBricks);

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The framebuffer the last pass draws the picture into: the window's
    // (0) unless set; an off-screen surface's without a display.
    void setScreenFramebuffer(GLuint framebuffer) { screenFramebuffer_ = framebuffer; }

    // The frame's update, the work that is not drawing, in its order.
    // 1. The standing bricks become the instance buffer, when they changed.
    void uploadBricks(const std::vector<glm::vec3>& standingBricks);
    // 2. New particle systems, one a request, in order (particleRequests
    //    gives the fountains and the hit bursts of an update), each a range
    //    of the one particle pool.
    void spawnParticles(const std::vector<ParticleRequest>& requests);
    // 3. Systems whose particles all died go; the others advance `deltaTime`.
    //    No time (a paused show) leaves every system as it is.
    void advanceParticles(float deltaTime);
    // Every particle system goes at once (a jump to another song position).
    void dropParticles() { particlePool_.clear(); }
    // All three from one take of the simulation's state and its new particles.
    void update(const SimulationTake& take, const std::vector<ParticleRequest>& newParticles, float deltaTime);

    // Every program the frame may run, used once on frames that are not
    // shown, so that no later moment waits for the driver to build one: the
    // lit pass with and without spot lights, with and without the light
    // shafts, the last composition with and without the credits, and a burst
    // of particles (advanced once, then dropped: call it before the show
    // has particles of its own). Drawn small, at the lowest quality (the programs are the same at every
    // level); the quality and the size stay as they were for the next frame.
    // Leaves the window's back buffer undefined: draw the frame after it.
    void warmUp(const FrameInputs& frame);

    // The frame's passes, in their order.
    static std::span<const FramePass> passes();
    // Runs every pass of the table into the window's back buffer, after
    // remaking the targets when the frame's size or the quality is not
    // theirs. A frame with no pixels (a minimised window) draws nothing.
    void render(const FrameInputs& frame);
    // Every target that follows the window made for a window of width x
    // height at the current quality; only what changes is remade. Throws
    // FrameTargetError when a target cannot be made.
    void resize(int width, int height);
    // The quality of the frames from the next render on: a level of the
    // quality table and a scale of its render scale. Full and 1 unless told.
    void setQuality(QualityLevel level, float scale);
    int width() const { return width_; }
    int height() const { return height_; }
    // The scene's size: the window's at the quality's render scale.
    int sceneWidth() const { return sceneWidth_; }
    int sceneHeight() const { return sceneHeight_; }

    void shadowPass(const FrameInputs& frame);
    void litPass(const FrameInputs& frame);
    void skyPass(const FrameInputs& frame);
    void voidPass(const FrameInputs& frame);
    void forceFieldPass(const FrameInputs& frame);
    void particlePass(const FrameInputs& frame);
    void resolvePass(const FrameInputs& frame);
    void volumetricPass(const FrameInputs& frame);
    void shaftsCompositePass(const FrameInputs& frame);
    void bloomPass(const FrameInputs& frame);
    void screenCompositePass(const FrameInputs& frame);

    const LightingPass& lightingPass() const { return lightingPass_; }
    // Every program the frame runs, the particles' included, for rebuilding
    // them in place when their files change: each joined the renderer's set
    // when its pass made it. The pointers live as long as the renderer.
    std::vector<ShaderProgram*> programs();
    // The particle systems alive after the last update.
    std::size_t particleSystemCount() const { return particlePool_.systemCount(); }

private:
    int width_;
    int height_;
    int sceneWidth_;
    int sceneHeight_;
    QualityLevel level_ = QualityLevel::Full;
    float scale_ = 1.0f;
    // The first frame sizes every target at the quality chosen by then (the
    // shadow map is made there, not at 8192 texels first and again smaller).
    bool qualityChanged_ = true;
    GLuint screenFramebuffer_ = 0;
    // In the start-up order; destroyed in reverse.
    ProgramSet programSet_;  // every program below is made into it
    Skybox skybox_;
    VoidSphere voidSphere_;
    ForceField forceField_;
    Compositor compositor_;
    Bloom bloom_;
    VolumetricLight volumetricLight_;
    LightingPass lightingPass_;
    ShadowMap shadowMap_;
    SceneModels sceneModels_;
    RenderTarget sceneTarget_;           // the resolved lit scene
    RenderTarget compositeTarget_;       // the scene with light shafts
    ParticlePrograms particlePrograms_;  // outlives the pool that runs it
    ParticlePool particlePool_;
    FrameInputs scene_;  // the frame's inputs at the scene's size
};

}  // namespace velmora
