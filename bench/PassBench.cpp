// Wall-clock cost of each pass of the frame on the machine's OpenGL driver.
//
// Each pass is bracketed by glFinish and timed on the steady clock: timer
// queries misreport on software rasterisers (and slow large targets down
// there), while glFinish + wall clock measures what the frame really waits for.
//
// Run from a stage's bin/ folder (it loads ../assets and ../shader):
//   velmora_bench_passes WIDTH HEIGHT [FRAMES]
// Prints the median and the spread of each pass over the frames.
#include "app/RenderEngine.h"
#include "app/Settings.h"
#include "app/SharedState.h"
#include "camera/Camera.h"
#include "camera/Projection.h"
#include "lighting/Lights.h"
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

using Clock = std::chrono::steady_clock;

double timed(const std::function<void()>& pass)
{
    glFinish();
    const auto start = Clock::now();
    pass();
    glFinish();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Series {
    std::string name;
    std::vector<double> samples;

    void print() const
    {
        std::vector<double> sorted = samples;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        std::printf("  %-14s median %8.2f ms   min %8.2f   max %8.2f\n", name.c_str(), median, sorted.front(),
                    sorted.back());
    }
};

}  // namespace

int main(int argc, char** argv)
{
    using namespace velmora;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT [FRAMES]\n", argv[0]);
        return 2;
    }
    settings.width = std::atoi(argv[1]);
    settings.height = std::atoi(argv[2]);
    const int frames = argc > 3 ? std::atoi(argv[3]) : 30;

    simulation = std::make_unique<Simulation>();
    RenderEngine engine;
    if (engine.openWindow() != 0) {
        return 1;
    }
    engine.createScene();

    // A moment of the song with everything in the frame: bricks, ball, paddle,
    // the spot lights on, the sun high.
    const double songPosition = 0.32;
    progress = songPosition;
    spotLightsOn = true;
    animateSun(*directionalLight, songPosition);
    camera->position = {30.0f, 10.0f, 90.0f};

    const int width = settings.width;
    const int height = settings.height;
    const glm::mat4 view = camera->viewMatrix();
    const glm::mat4 projection = sceneProjection(static_cast<float>(width) / static_cast<float>(height));

    Series shadow{"shadow pass", {}};
    Series lit{"lit pass", {}};
    Series resolve{"resolve", {}};
    Series whole{"whole frame", {}};
    for (int frame = 0; frame < frames + 3; ++frame) {
        const auto frameStart = Clock::now();
        const double s = timed([&] { RenderEngine::renderShadowPass(songPosition); });
        glViewport(0, 0, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        const double l = timed([&] { RenderEngine::renderLitPass(view, projection, songPosition); });
        const double r = timed([&] { RenderEngine::resolveScene(width, height); });
        RenderEngine::presentScene(width, height);
        glfwSwapBuffers(window);
        glfwPollEvents();
        glFinish();
        const double w = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
        if (frame >= 3) {  // the first frames compile shaders and fault pages in
            shadow.samples.push_back(s);
            lit.samples.push_back(l);
            resolve.samples.push_back(r);
            whole.samples.push_back(w);
        }
    }
    std::printf("%d x %d, %d frames, %s\n", width, height, frames,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    for (const Series* series : {&shadow, &lit, &resolve, &whole}) {
        series->print();
    }
    RenderEngine::releaseScene();
    glfwTerminate();
    return 0;
}
