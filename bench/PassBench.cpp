// Wall-clock cost of each pass of the frame on the machine's OpenGL driver.
//
// Each pass is bracketed by glFinish and timed on the steady clock: timer
// queries misreport on software rasterisers (and slow large targets down
// there), while glFinish + wall clock measures what the frame really waits for.
//
// Run from a stage's bin/ folder (it loads ../assets and ../shader):
//   velmora_bench_passes WIDTH HEIGHT [FRAMES [SONG_POSITION [QUALITY]]]
// Prints the median and the spread of each pass over the frames. QUALITY is
// a level of the quality table (full unless given). Then whole frames, update
// included, with the show's busiest particles (and with a stress of 48
// fountains) against the same moment with none: what the particles cost the
// frame.
#include "BenchCommandLine.h"
#include "BenchFrame.h"
#include "GpuTiming.h"
#include "camera/Projection.h"
#include "common/ShowSession.h"
#include "core/GameExchange.h"
#include "core/Quality.h"
#include "core/Settings.h"
#include "core/Timeline.h"
#include "frame/SceneAnimation.h"
#include "frame/Show.h"

#include <glad/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace {

using velmora::bench::timed;
using velmora::bench::WallClock;

struct Series {
    std::string name;
    std::vector<double> samples;

    void print() const
    {
        if (samples.empty()) {
            return;
        }
        const auto [least, most] = std::minmax_element(samples.begin(), samples.end());
        std::printf("  %-14s median %8.2f ms   min %8.2f   max %8.2f\n", name.c_str(), velmora::bench::median(samples),
                    *least, *most);
    }
};

}  // namespace

int main(int argc, char** argv)
try {
    using namespace velmora;
    bench::BenchCommandLine line("velmora_bench_passes", "the wall-clock cost of each pass of the frame",
                                 "usage: velmora_bench_passes WIDTH HEIGHT [FRAMES [SONG_POSITION [QUALITY]]]");
    Settings settings;
    // By default a moment with everything in the frame: bricks, ball, paddle,
    // the spot lights on. (The sun is below the horizon then: pass 0.2 to
    // measure daylight, with the light shafts' march and the spot lights off.)
    line.takeFramesAndPosition(30);
    std::string level = "full";
    line.app()
        .add_option("QUALITY", level, "a level of the quality table: low, medium, high or full (default full)")
        ->check(CLI::Validator(
            [](const std::string& text) {
                const std::optional<QualityChoice> choice = parseQuality(text);
                return choice && !choice->automatic ? std::string()
                                                    : "QUALITY " + text + " is not one of low, medium, high and full";
            },
            ""));
    if (const std::optional<int> exitCode = line.read(argc, argv)) {
        return *exitCode;
    }
    settings.width = line.width;
    settings.height = line.height;
    const std::optional<QualityChoice> quality = parseQuality(level);

    // The frame's inputs are set by hand below: no song drives this show.
    GameExchange exchange;
    ShowSession session(exchange, settings, 0.0);
    Show& show = session.show();
    Renderer& renderer = show.renderer();

    // The frame's inputs at that moment, with live particles besides.
    const FrameInputs frame = bench::busyFrame(show, exchange, line.songPosition, settings.width, settings.height);
    renderer.setQuality(quality->level, 1.0f);
    renderer.resize(frame.width, frame.height);
    // All passes but the last draw at the scene's size.
    FrameInputs scene = frame;
    scene.width = renderer.sceneWidth();
    scene.height = renderer.sceneHeight();
    renderer.spawnParticles(particleRequests(1, {}));
    renderer.advanceParticles(0.5f);

    // The frame's own pass table, each pass timed on its own.
    std::vector<Series> passes;
    for (const FramePass& pass : Renderer::passes()) {
        passes.push_back({pass.name, {}});
    }
    Series whole{"whole frame", {}};
    for (int frameIndex = 0; frameIndex < line.frames + 3; ++frameIndex) {
        const auto frameStart = WallClock::now();
        std::vector<double> times;
        for (const FramePass& pass : Renderer::passes()) {
            const FrameInputs& inputs = pass.atWindowSize ? frame : scene;
            // A pass whose rule leaves it out of this frame costs nothing.
            times.push_back(pass.runs(inputs) ? timed([&] { (renderer.*pass.run)(inputs); }) : 0.0);
        }
        session.surface().present();
        glFinish();
        const double w = std::chrono::duration<double, std::milli>(WallClock::now() - frameStart).count();
        if (frameIndex >= 3) {  // the first frames compile shaders and fault pages in
            for (std::size_t i = 0; i < passes.size(); ++i) {
                passes[i].samples.push_back(times[i]);
            }
            whole.samples.push_back(w);
        }
    }
    const int width = frame.width;
    const int height = frame.height;
    std::printf("%d x %d (the scene %d x %d, quality %s), %d frames, %s\n", width, height, scene.width, scene.height,
                qualityRow(quality->level).name, line.frames, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    for (const Series& pass : passes) {
        pass.print();
    }
    whole.print();

    // Whole frames with particles against the quiet frame of the same moment
    // (no particle at all). Each timed frame is a frame's particle update
    // (its new systems, then one step) and every pass; a particle frame and
    // a quiet one take turns, so that the machine's drift weighs on both
    // alike, and each particle frame starts from a fresh set of systems.
    //   fountain-heavy: the show's worst, a drop's four fountains half a
    //     second into their rise among 40 live hit bursts (every third a
    //     brick's), and 12 new bursts in the frame (4 bricks, 8 walls);
    //     about 56 systems, 10,000 particles.
    //   48 fountains: a stress far past anything the show does, twelve
    //     drops' fountains at once, about 49,000 particles.
    const auto wholeFrame = [&](const std::vector<ParticleRequest>& newParticles) {
        const double took = timed([&] {
            renderer.spawnParticles(newParticles);
            renderer.advanceParticles(1.0f / 60.0f);
            for (const FramePass& pass : Renderer::passes()) {
                const FrameInputs& inputs = pass.atWindowSize ? frame : scene;
                if (pass.runs(inputs)) {
                    (renderer.*pass.run)(inputs);
                }
            }
        });
        session.surface().present();
        return took;
    };
    const ParticleSpawn brickHit{{0.0f, 10.0f, 0.0f}, brickHitParticleCount, brickHitParticleColour};
    const ParticleSpawn wallHit{{24.0f, 0.0f, 0.0f}, 32, glm::vec3{3.0f}};
    std::vector<ParticleSpawn> liveHits;
    for (int i = 0; i < 40; ++i) {
        liveHits.push_back(i % 3 == 0 ? brickHit : wallHit);
    }
    std::vector<ParticleSpawn> newHits(4, brickHit);
    newHits.insert(newHits.end(), 8, wallHit);
    struct Load {
        const char* name;
        int fountainBursts;
        std::vector<ParticleSpawn> live;
        std::vector<ParticleSpawn> fresh;
    };
    const Load loads[] = {{"fountain-heavy", 1, liveHits, newHits}, {"48 fountains", 12, {}, {}}};
    for (const Load& load : loads) {
        Series busy{load.name, {}};
        Series quiet{"quiet", {}};
        std::size_t systems = 0;
        for (int frameIndex = 0; frameIndex < line.frames + 1; ++frameIndex) {
            renderer.dropParticles();
            renderer.spawnParticles(particleRequests(load.fountainBursts, {}));
            renderer.advanceParticles(0.3f);
            renderer.spawnParticles(particleRequests(0, load.live));
            renderer.advanceParticles(0.2f);  // mid-flight
            const std::vector<ParticleRequest> fresh = particleRequests(0, load.fresh);
            const double busyFrame = wholeFrame(fresh);
            systems = renderer.particleSystemCount();
            renderer.dropParticles();
            const double quietFrame = wholeFrame({});
            if (frameIndex >= 1) {
                busy.samples.push_back(busyFrame);
                quiet.samples.push_back(quietFrame);
            }
        }
        busy.print();
        quiet.print();
        std::printf("  %s frame (%zu systems) / quiet frame of the same moment: %.2f\n", load.name, systems,
                    bench::median(busy.samples) / bench::median(quiet.samples));
    }

    // How many fragments the lit pass shades for each pixel of the scene:
    // the floor's lit quad shades one. (A fragment the depth test then
    // rejects counts: the driver may shade it all the same.)
    for (const FramePass& pass : Renderer::passes()) {
        if (std::string(pass.name) == "lit") {
            const double runs = bench::fragmentShaderRuns([&] { (renderer.*pass.run)(scene); });
            if (runs >= 0.0) {
                std::printf("  lit pass shades %.2f fragments a pixel\n",
                            runs / (static_cast<double>(scene.width) * static_cast<double>(scene.height)));
            }
        }
    }
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "velmora_bench_passes: %s\n", error.what());
    return 1;
}
