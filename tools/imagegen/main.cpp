// velmora-imagegen: writes the demo's skies, credits card, force-field wall
// and void into the run stage's assets folder.
//
//   velmora-imagegen OUTDIR
//
// Everything is deterministic (fixed seeds, no clock or thread count in the
// output, fixed number formatting), so every run writes the same bytes.
#include "imagegen/Credits.h"
#include "imagegen/CubeMap.h"
#include "imagegen/Models.h"
#include "imagegen/Sky.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>

#ifndef VELMORA_FONT_DIR
#define VELMORA_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace {

constexpr int skyFaceSize = 512;

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    using namespace velmora::imagegen;
    const std::filesystem::path assets = argv[1];
    const auto start = std::chrono::steady_clock::now();
    auto step = [&](const char* what) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("  %-40s %6.2f s\n", what, seconds);
        std::fflush(stdout);
    };
    try {
        writeSky(assets / "Skybox" / "Bluesky", "bluesky", skyFaceSize, blueSky, 11u);
        step("Skybox/Bluesky (6 faces)");
        writeSky(assets / "Skybox" / "Nebula", "nebula", skyFaceSize, nebulaSky, 12u);
        step("Skybox/Nebula (6 faces)");
        writeCredits(assets / "textures" / "credit_.png", VELMORA_FONT_DIR);
        step("textures/credit_.png");
        writeForcefield(assets);
        step("Forcefield/forcefield.obj");
        writeVoid(assets);
        step("Void/void.obj");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora-imagegen: %s\n", error.what());
        return 1;
    }
    return 0;
}
