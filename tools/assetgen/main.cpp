// velmora-assetgen: writes the demo's models (map, brick, ball, paddle, force
// field, void) with their materials and painted textures, its two skyboxes
// and the credits card into the run stage's assets folder.
//
//   velmora-assetgen OUTDIR
//   velmora-assetgen --help   the usage
//
// Everything is deterministic (fixed seeds, no clock or thread count in the
// output, fixed number formatting), so every run writes the same bytes.
#include "assetgen/images/Credits.h"
#include "assetgen/images/CubeMap.h"
#include "assetgen/images/Sky.h"
#include "assetgen/models/Models.h"
#include "common/CommandLine.h"
#include "common/ObjWriter.h"
#include "common/Text.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using namespace velmora::assetgen;

constexpr const char* generator = "velmora-assetgen";
constexpr int skyFaceSize = 512;

}  // namespace

int main(int argc, char** argv)
{
    constexpr const char* usage = "usage: velmora-assetgen OUTDIR";
    CLI::App app("velmora-assetgen: the demo's models, skies and credits card, the same bytes every run", generator);
    velmora::tools::useToolConventions(app, usage);
    std::string folder;
    const CLI::Option* folderOption = app.add_option("OUTDIR", folder, "the stage's assets folder to write into");
    if (const std::optional<int> exitCode =
            velmora::tools::readCommandLine(app, velmora::tools::argumentsOf(argc, argv), usage)) {
        return *exitCode;
    }
    if (folderOption->count() == 0 || folder.empty()) {
        std::fprintf(stderr, "%s: no output folder given (%s)\n", generator, usage);
        return 2;
    }
    const std::filesystem::path assets = folder;
    const auto start = std::chrono::steady_clock::now();
    auto step = [&](const std::string& what) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("  %-56s %6.2f s\n", what.c_str(), seconds);
        std::fflush(stdout);
    };
    try {
        std::printf("%s: writing assets to %s\n", generator, assets.string().c_str());
        for (Model (*make)() : {makeMap, makeBrick, makeBall, makePad, makeForcefield, makeVoid}) {
            const Model model = make();
            velmora::tools::writeModel(model, assets, generator);
            char what[160];
            std::snprintf(what, sizeof what, "%s/%s.obj (%zu triangles, %zu textures)", model.folder.c_str(),
                          model.baseName.c_str(), model.mesh.triangleCount(), model.textures.size());
            step(what);
        }
        writeSky(assets / "Skybox" / "Bluesky", "bluesky", skyFaceSize, blueSky, 11u);
        step("Skybox/Bluesky (6 faces)");
        writeSky(assets / "Skybox" / "Nebula", "nebula", skyFaceSize, nebulaSky, 12u);
        step("Skybox/Nebula (6 faces)");
        writeCredits(assets / "textures" / "credit_.png", velmora::tools::fontFolder());
        step("textures/credit_.png");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", generator, error.what());
        return 1;
    }
    return 0;
}
