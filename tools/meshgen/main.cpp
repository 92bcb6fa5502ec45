// velmora-meshgen: writes the demo's four models with their materials and
// textures into the run stage's assets folder.
//
//   velmora-meshgen OUTDIR
//
// Writes OUTDIR/Map, Brick, Ball and Pad. Everything is deterministic: fixed
// seeds, no clock in the output, fixed number formatting, so the same build
// writes the same bytes on every run.
#include "meshgen/Model.h"
#include "meshgen/ObjWriter.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>

namespace {

using namespace velmora::meshgen;

void report(const Model& model)
{
    std::printf("  %s/%s.obj: %zu triangles, %zu materials, %zu textures\n", model.folder.c_str(),
                model.baseName.c_str(), model.mesh.triangleCount(), model.materials.size(), model.textures.size());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-meshgen OUTDIR\n");
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    try {
        const auto start = std::chrono::steady_clock::now();
        std::printf("velmora-meshgen: writing models to %s\n", assets.string().c_str());
        for (Model (*make)() : {makeMap, makeBrick, makeBall, makePad}) {
            const Model model = make();
            writeModel(model, assets);
            report(model);
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("velmora-meshgen: done in %.2f s\n", took.count());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora-meshgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
