// velmora-stills: renders the demo's frame at chosen song positions, with the
// scripted camera, and writes PNG files; or a contact sheet with one frame from
// the middle of every shot, labelled with the shot's number; or a flight sheet,
// one row a shot with six frames across it from its start to its end, so a
// reviewer sees every shot move.
//
// The song clock is driven from here instead of the wall clock, and the game
// is stepped in fixed 1/512 s steps of song time from the moment it starts, so
// the same position always gives the same picture. It reads its stage
// (../assets, ../shader) from beside its own bin/ folder, wherever it is
// started:
//
//   velmora-stills [--size WxH] [--overwrite] OUTDIR POSITION...   writes OUTDIR/still-POSITION.png
//   velmora-stills [--size WxH] [--overwrite] --sheet FILE.png      writes the contact sheet
//   velmora-stills [--size WxH] [--overwrite] --flight-sheet FILE.png   writes the flight sheet
//   velmora-stills --help                                           the usage and every option
//
// Every file written is named on standard output. An existing file is only
// replaced with --overwrite (or -y), and only when it is a regular file the
// run does not read; every output is checked before anything renders.
#include "camera/AutomaticCamera.h"
#include "common/CommandLine.h"
#include "common/Image.h"
#include "common/Interruption.h"
#include "common/OutputFile.h"
#include "common/ShowSession.h"
#include "core/GameExchange.h"
#include "stills/ContactSheet.h"
#include "stills/SheetFrames.h"
#include "stills/StillsOptions.h"

#include <glad/gl.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

namespace {

using namespace velmora;

using tools::Image;

Image renderAt(ShowSession& session, double position)
{
    session.driver().advanceTo(position);
    session.show().compose();
    glFinish();
    Image frame = session.grabFrame();
    session.surface().present();
    return frame;
}

// Writes `image` into the output's temporary and gives it the output's name.
void writeImage(const Image& image, tools::OutputFile& output)
{
    tools::writePngOutput(output, image.width(), image.height(), image.channels(), image.data());
    output.publish();
}

void renderSheet(ShowSession& session, const StillsOptions& options, const std::string& shownAs,
                 const std::vector<tools::FileIdentity>& readFiles)
{
    const bool contact = options.kind == StillsOptions::Kind::ContactSheet;
    const std::vector<double>& alongShot = contact ? contactSheetAlong : flightSheetAlong;
    const std::vector<CameraPath> shots = prepareFlight(flightTable);
    const std::vector<SheetFrame> moments = sheetFrames(shots, alongShot);
    // Made first: a folder that cannot take the file ends the run before
    // anything renders.
    tools::OutputFile output(options.output, options.overwrite, readFiles, shownAs);
    std::vector<Image> frames;
    std::vector<std::string> labels;
    for (std::size_t k = 0; k < moments.size(); ++k) {
        tools::stopIfInterrupted();
        const SheetFrame& moment = moments[k];
        frames.push_back(renderAt(session, moment.position));
        char label[64];
        std::snprintf(label, sizeof label, "%zu  (%.3f)", moment.shot, moment.position);
        labels.emplace_back(label);
        if (k + 1 == moments.size() || moments[k + 1].shot != moment.shot) {
            const CameraPath& shot = shots[moment.shot];
            std::cout << "shot " << moment.shot << " from " << shot.front().time << " to " << shot.back().time
                      << std::endl;
        }
    }
    tools::stopIfInterrupted();
    const int columns = static_cast<int>(alongShot.size()) == 1 ? 4 : static_cast<int>(alongShot.size());
    const std::optional<Image> sheet = composeContactSheet(frames, labels, columns, contact ? 480 : 320);
    if (!sheet) {
        throw std::runtime_error("no frames for the sheet");
    }
    writeImage(*sheet, output);
    std::cout << shownAs << ": " << (contact ? "contact" : "flight") << " sheet of " << frames.size() << " frames from "
              << shots.size() << " shots, " << sheet->width() << "x" << sheet->height() << std::endl;
}

void renderStills(ShowSession& session, const StillsOptions& options, const std::string& shownFolder,
                  const std::vector<tools::FileIdentity>& readFiles)
{
    for (const double position : options.positions) {
        tools::stopIfInterrupted();
        const std::string name = stillFileName(position);
        const std::string shownAs = (std::filesystem::path(shownFolder) / name).string();
        tools::OutputFile output(options.output / name, options.overwrite, readFiles, shownAs);
        const Image frame = renderAt(session, position);
        tools::stopIfInterrupted();
        writeImage(frame, output);
        std::cout << shownAs << std::endl;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << stillsUsage << "\n";
        return 2;
    }
    const std::vector<std::string> args = tools::argumentsOf(argc, argv);
    if (tools::asksForHelp(args)) {
        std::cout << stillsHelp();
        return 0;
    }
    const auto parsed = parseStillsOptions(args);
    if (const auto* problem = std::get_if<std::string>(&parsed)) {
        std::cerr << "velmora-stills: " << *problem << " (run it without arguments for the usage)\n";
        return 2;
    }
    StillsOptions options = std::get<StillsOptions>(parsed);
    // Named in messages as the user wrote it.
    const std::string shownAs = options.output.string();
    Settings settings;
    if (!startOfflineRun("velmora-stills", options.output, options.width, options.height, settings)) {
        return 1;
    }
    int status = 0;
    try {
        // Every output is checked before anything renders.
        const std::vector<tools::FileIdentity> readFiles = tools::stageReadFiles();
        if (options.kind == StillsOptions::Kind::Stills) {
            std::error_code error;
            std::filesystem::create_directories(options.output, error);
            if (error || !std::filesystem::is_directory(options.output)) {
                throw tools::OutputError("cannot make the folder " + shownAs + ": " +
                                         (error ? error.message() : "a file of that name is in the way"));
            }
            for (const double position : options.positions) {
                const std::string name = stillFileName(position);
                tools::checkOutputPath(options.output / name, options.overwrite, readFiles,
                                       (std::filesystem::path(shownAs) / name).string());
            }
        } else {
            tools::checkOutputPath(options.output, options.overwrite, readFiles, shownAs);
        }
        // The song only gives the clock its length: it stays paused.
        GameExchange exchange;
        ShowSession session(exchange, settings, requireSongLength());
        if (options.kind == StillsOptions::Kind::Stills) {
            renderStills(session, options, shownAs, readFiles);
        } else {
            renderSheet(session, options, shownAs, readFiles);
        }
    } catch (const std::exception& error) {
        std::cout.flush();
        std::cerr << "velmora-stills: " << error.what() << "\n";
        status = 1;
    }
    return status;
}
