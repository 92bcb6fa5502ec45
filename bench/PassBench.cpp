// Wall-clock cost of each pass of the frame on the machine's OpenGL driver.
//
// Each pass is bracketed by glFinish and timed on the steady clock: timer
// queries misreport on software rasterisers (and slow large targets down
// there), while glFinish + wall clock measures what the frame really waits for.
//
// Run from a stage's bin/ folder (it loads ../assets and ../shader):
//   velmora_bench_passes WIDTH HEIGHT [FRAMES [SONG_POSITION]]
// Prints the median and the spread of each pass over the frames.
#include "GpuTiming.h"
#include "app/RenderEngine.h"
#include "app/Settings.h"
#include "app/SharedState.h"
#include "camera/Camera.h"
#include "camera/Projection.h"
#include "app/RenderObjects.h"
#include "app/Timeline.h"
#include "effects/Bloom.h"
#include "effects/Compositor.h"
#include "effects/ForceField.h"
#include "effects/ParticleRecords.h"
#include "effects/ParticleSystem.h"
#include "effects/Skybox.h"
#include "effects/VoidSphere.h"
#include "lighting/Lights.h"
#include "lighting/ShadowMap.h"
#include "lighting/VolumetricLight.h"
#include "render/RenderTarget.h"
#include "simulation/Simulation.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using velmora::bench::Clock;
using velmora::bench::timed;

struct Series {
    std::string name;
    std::vector<double> samples;

    void print() const
    {
        if (samples.empty()) {
            return;
        }
        const auto [least, most] = std::minmax_element(samples.begin(), samples.end());
        std::printf("  %-14s median %8.2f ms   min %8.2f   max %8.2f\n", name.c_str(), velmora::bench::median(samples), *least,
                    *most);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    using namespace velmora;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT [FRAMES [SONG_POSITION]]\n", argv[0]);
        return 2;
    }
    settings.width = std::atoi(argv[1]);
    settings.height = std::atoi(argv[2]);
    const int frames = argc > 3 ? std::atoi(argv[3]) : 30;
    // By default a moment with everything in the frame: bricks, ball, paddle,
    // the spot lights on. (The sun is below the horizon then: pass 0.2 to
    // measure the light shafts' march in daylight.)
    const double songPosition = argc > 4 ? std::atof(argv[4]) : 0.32;

    simulation = std::make_unique<Simulation>();
    RenderEngine engine;
    if (engine.openWindow() != 0) {
        return 1;
    }
    engine.createScene();

    progress = songPosition;
    spotLightsOn = true;
    animateSun(*directionalLight, songPosition);
    camera->position = {30.0f, 10.0f, 90.0f};

    const int width = settings.width;
    const int height = settings.height;
    const glm::mat4 view = camera->viewMatrix();
    const glm::mat4 projection = sceneProjection(static_cast<float>(width) / static_cast<float>(height));

    // Live hits and particles, as in a busy moment of the song.
    for (int i = 0; i < 4; ++i) {
        wallHits[static_cast<std::size_t>(i)].push_back(WallHit{0.3f + 0.1f * static_cast<float>(i), 0.5f, 0.0f});
    }
    for (const Fountain& fountain : fountains) {
        particleSystems.push_back(std::make_unique<ParticleSystem>(fountain.position, fountainParticleCount,
                                                                   fountainColour, fountainMode,
                                                                   fountain.velocityOffset));
        particleSystems.back()->update(0.5f);
    }

    struct Pass {
        Series series;
        std::function<void()> run;
    };
    std::vector<Pass> passes = {
        {{"shadow", {}}, [&] { RenderEngine::renderShadowPass(songPosition); }},
        {{"lit", {}},
         [&] {
             glViewport(0, 0, width, height);
             glBindFramebuffer(GL_FRAMEBUFFER, 0);
             RenderEngine::renderLitPass(view, projection, songPosition);
         }},
        {{"sky", {}}, [&] { skybox->draw(view, projection); }},
        {{"void", {}}, [&] { voidSphere->draw(view, projection); }},
        {{"force field", {}}, [&] { forceField->draw(view, projection); }},
        {{"particles", {}},
         [&] {
             for (const auto& system : particleSystems) {
                 system->draw(view, projection);
             }
         }},
        {{"resolve", {}}, [&] { RenderEngine::resolveScene(width, height); }},
        {{"volumetric", {}},
         [&] { volumetricLight->apply(view, projection, shadowMap->depthTexture(), sceneTarget->depthTexture()); }},
        {{"compositor 1", {}},
         [&] {
             compositor->apply(volumetricLight->resultTexture(), sceneTarget->colorTexture(),
                               compositeTarget->framebuffer(), 1);
         }},
        {{"bloom", {}}, [&] { bloom->apply(sceneTarget->colorTexture()); }},
        {{"compositor 2", {}},
         [&] { compositor->apply(compositeTarget->colorTexture(), bloom->resultTexture(), 0, 2); }},
    };
    Series whole{"whole frame", {}};
    for (int frame = 0; frame < frames + 3; ++frame) {
        frameTime = 0.2;
        const auto frameStart = Clock::now();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        sceneTarget->bindAndClear();
        compositeTarget->bindAndClear();
        std::vector<double> times;
        for (Pass& pass : passes) {
            times.push_back(timed(pass.run));
        }
        glfwSwapBuffers(window);
        glfwPollEvents();
        glFinish();
        const double w = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
        if (frame >= 3) {  // the first frames compile shaders and fault pages in
            for (std::size_t i = 0; i < passes.size(); ++i) {
                passes[i].series.samples.push_back(times[i]);
            }
            whole.samples.push_back(w);
        }
    }
    std::printf("%d x %d, %d frames, %s\n", width, height, frames,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    for (const Pass& pass : passes) {
        pass.series.print();
    }
    whole.print();
    RenderEngine::releaseScene();
    glfwTerminate();
    return 0;
}
