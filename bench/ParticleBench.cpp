// What particles cost on the machine's OpenGL driver: building their two
// shared programs, spawning one system into the pool, one update + draw of 1,
// 10 and 50 live systems, and a heavy late-song frame in which several bricks
// and walls are hit at once.
// Each measurement is bracketed by glFinish and timed on the wall clock.
//
// Run from a stage's bin/ folder: velmora_bench_particles
#include "BenchFrame.h"
#include "GpuTiming.h"
#include "camera/Projection.h"
#include "common/CommandLine.h"
#include "core/Settings.h"
#include "core/Timeline.h"
#include "effects/ParticlePool.h"
#include "effects/ParticleRecords.h"
#include "frame/Show.h"
#include "platform/DrawingSurface.h"
#include "simulation/Simulation.h"

#include <glad/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace velmora;
using bench::timed;
using bench::WallClock;

using bench::median;

const ParticleRequest brickBurst{glm::vec3{0, 10, 0}, 256u, glm::vec3{10}, burstMode, glm::vec3{0}};
const ParticleRequest wallBurst{glm::vec3{24, 0, 0}, 32u, glm::vec3{3}, burstMode, glm::vec3{0}};

}  // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> exitCode = velmora::tools::readHelpOnly(
            argc, argv, "velmora_bench_particles", "what particle systems cost on this machine's OpenGL driver")) {
        return *exitCode;
    }
    Settings settings;
    GameExchange exchange;
    exchange.simulation = std::make_shared<Simulation>(exchange);
    Show show(settings, exchange);
    std::unique_ptr<DrawingSurface> surface = DrawingSurface::open(settings, show.camera(), exchange.clock);
    if (!surface) {
        return 1;
    }
    show.createFrame(settings.width, settings.height);
    const FrameInputs frame = bench::busyFrame(show, exchange, 0.32, settings.width, settings.height);
    const PassState scene = show.renderer().lightingPass().passState();
    applyPassState(scene);
    show.renderer().lightingPass().target().bindAndClear();

    std::vector<double> programBuilds;
    for (int i = 0; i < 5; ++i) {
        ProgramSet set;
        std::optional<ParticlePrograms> built;
        programBuilds.push_back(timed([&] { built.emplace(set); }));
    }
    ProgramSet set;
    std::optional<ParticlePrograms> shared;  // goes before the context does
    shared.emplace(set);
    ParticlePrograms& programs = *shared;
    std::optional<ParticlePool> pool;  // goes before the programs do
    pool.emplace(programs);
    std::vector<double> spawns;
    for (int i = 0; i < 20; ++i) {
        spawns.push_back(timed([&] { pool->spawn(brickBurst); }));
    }
    pool->clear();
    std::printf("%s, %d x %d\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)), settings.width,
                settings.height);
    std::printf("  build the particles' 2 programs (once a run)   median %8.2f ms\n", median(programBuilds));
    std::printf("  spawn one system (256 particles)               median %8.2f ms\n", median(spawns));

    for (const int live : {1, 10, 50}) {
        pool->clear();
        for (int i = 0; i < live; ++i) {
            const Fountain& f = fountains[static_cast<std::size_t>(i % 4)];
            pool->spawn({f.position, 1024u, fountainColour, fountainMode, f.velocityOffset});
        }
        pool->advance(0.5f);  // mid-flight
        std::vector<double> updates;
        std::vector<double> draws;
        for (int sample = 0; sample < 15; ++sample) {
            updates.push_back(timed([&] { pool->advance(0.01f); }));
            draws.push_back(timed([&] { pool->draw(frame, scene); }));
        }
        std::printf("  %2d live fountains (1024 each): update %8.2f ms, draw %8.2f ms (medians)\n", live,
                    median(updates), median(draws));
    }

    // A late-song frame at its worst: 40 bursts still alive, and in this frame
    // 4 bricks and 8 walls hit.
    pool->clear();
    for (int i = 0; i < 40; ++i) {
        pool->spawn(i % 3 == 0 ? brickBurst : wallBurst);
    }
    std::vector<double> frames;
    for (int sample = 0; sample < 10; ++sample) {
        frames.push_back(timed([&] {
            for (int i = 0; i < 4; ++i) {
                pool->spawn(brickBurst);
            }
            for (int i = 0; i < 8; ++i) {
                pool->spawn(wallBurst);
            }
            pool->advance(0.2f);
            pool->draw(frame, scene);
        }));
    }
    std::printf("  heavy late frame (12 new + ~40 live bursts): median %8.2f ms, worst %8.2f ms\n", median(frames),
                *std::max_element(frames.begin(), frames.end()));
    pool.reset();
    shared.reset();
    show.releaseFrame();
    surface.reset();
    return 0;
}
