// What each quality level costs and what it keeps of the picture, at the
// same moments of the song with the scripted camera: for every level the
// frame's wall-clock time (glFinish) and the similarity of its picture to the
// full-quality one (mean SSIM on luma), and a contact strip with a row a
// moment and a column a level.
//
// Run from a stage's bin/ folder (it loads ../assets and ../shader):
//   velmora_bench_quality WIDTH HEIGHT [--overwrite] STRIP.png [POSITION...]
// POSITION is a fraction of the song (by default four moments: daylight,
// the spot lights, the second verse and the big drop). An existing STRIP.png
// is only replaced with --overwrite (or -y); --help lists the options.
#include "BenchCommandLine.h"
#include "BenchFrame.h"
#include "GpuTiming.h"
#include "common/CommandLineValues.h"
#include "common/Image.h"
#include "common/OutputFile.h"
#include "common/ShowSession.h"
#include "common/Similarity.h"
#include "core/Quality.h"
#include "core/Settings.h"
#include "stills/ContactSheet.h"

#include <glad/gl.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace velmora;

struct LevelResult {
    QualityLevel level;
    std::vector<double> milliseconds;  // the median frame at each moment
    std::vector<double> similarity;    // to the full picture at each moment
    std::string scene;                 // the scene's size
};

// A few frames at the renderer's current quality: the first ones remake the
// targets and are not counted. The median time, and the picture.
double timeFrames(ShowSession& session, int frames)
{
    std::vector<double> times;
    for (int k = 0; k < frames + 2; ++k) {
        const double ms = bench::timed([&] { session.show().compose(); });
        if (k >= 2) {
            times.push_back(ms);
        }
    }
    return bench::median(times);
}

}  // namespace

int main(int argc, char** argv)
try {
    bench::BenchCommandLine line("velmora_bench_quality",
                                 "what each quality level costs and keeps of the picture, and a strip of them",
                                 "usage: velmora_bench_quality WIDTH HEIGHT [--overwrite] STRIP.png [POSITION...]");
    bool overwrite = false;
    std::string stripName;
    std::vector<std::string> positionTexts;
    line.app().add_flag("--overwrite,-y", overwrite, "replace STRIP.png if it is a regular file the run does not read");
    line.app().add_option("STRIP.png", stripName, "the strip: a row a moment, a column a level")->required();
    line.app()
        .add_option("POSITION", positionTexts,
                    "fractions of the song (default 0.2, 0.32, 0.55 and 0.745: daylight, the spot lights, the "
                    "second verse, the big drop)")
        ->check(tools::songFraction("POSITION"));
    if (const std::optional<int> exitCode = line.read(argc, argv)) {
        return *exitCode;
    }
    std::vector<double> positions;
    for (const std::string& text : positionTexts) {
        positions.push_back(0.0);
        tools::parseSongFraction(text, positions.back());  // checked as it was read
    }
    if (positions.empty()) {
        positions = {0.2, 0.32, 0.55, 0.745};
    }
    std::sort(positions.begin(), positions.end());  // the game only plays forward

    Settings settings;
    if (loadSettings(settings) != 0) {
        return 1;
    }
    useOfflineSettings(settings, line.width, line.height);
    const std::vector<tools::FileIdentity> readFiles = tools::stageReadFiles();
    tools::OutputFile strip(std::filesystem::absolute(stripName), overwrite, readFiles, stripName);
    GameExchange exchange;
    ShowSession session(exchange, settings, requireSongLength());
    Renderer& renderer = session.show().renderer();

    std::vector<LevelResult> results;
    for (auto row = qualityTable.rbegin(); row != qualityTable.rend(); ++row) {  // full first
        results.push_back({row->level, {}, {}, {}});
    }
    std::vector<tools::Image> cells;
    std::vector<std::string> captions;
    for (const double position : positions) {
        session.driver().advanceTo(position);
        std::optional<tools::Image> full;
        for (LevelResult& result : results) {
            renderer.setQuality(result.level, 1.0f);
            const double ms = timeFrames(session, 3);
            result.scene = std::to_string(renderer.sceneWidth()) + " x " + std::to_string(renderer.sceneHeight());
            tools::Image picture = session.grabFrame();
            session.surface().present();
            if (!full) {
                full = picture;
            }
            const double similarity = tools::structuralSimilarity(*full, picture);
            result.milliseconds.push_back(ms);
            result.similarity.push_back(similarity);
            char caption[96];
            std::snprintf(caption, sizeof caption, "%s  %.3f  %.0f ms  SSIM %.3f", qualityRow(result.level).name,
                          position, ms, similarity);
            captions.emplace_back(caption);
            cells.push_back(std::move(picture));
        }
    }

    std::printf("%d x %d, %zu moments, %s\n", session.width(), session.height(), positions.size(),
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("  %-7s %-11s %10s %10s %10s %10s\n", "level", "scene", "median ms", "of full", "SSIM mean",
                "SSIM min");
    const double fullMs = bench::median(results.front().milliseconds);
    for (const LevelResult& result : results) {
        const QualityRow& row = qualityRow(result.level);
        const double ms = bench::median(result.milliseconds);
        double mean = 0.0;
        for (const double s : result.similarity) {
            mean += s;
        }
        mean /= static_cast<double>(result.similarity.size());
        std::printf("  %-7s %-11s %10.1f %10.2f %10.3f %10.3f\n", row.name, result.scene.c_str(), ms, ms / fullMs, mean,
                    *std::min_element(result.similarity.begin(), result.similarity.end()));
    }

    const std::optional<tools::Image> sheet =
        composeContactSheet(cells, captions, static_cast<int>(results.size()), 400);
    if (!sheet) {
        throw std::runtime_error("no frames for the strip");
    }
    tools::writePngOutput(strip, sheet->width(), sheet->height(), sheet->channels(), sheet->data());
    strip.publish();
    std::printf("%s: %zu moments x %zu levels, %dx%d\n", stripName.c_str(), positions.size(), results.size(),
                sheet->width(), sheet->height());
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "velmora_bench_quality: %s\n", error.what());
    return 1;
}
