// velmora-stills: renders the demo's frame at chosen song positions, with the
// scripted camera, and writes PNG files; or a contact sheet with one frame from
// the middle of every shot, labelled with the shot's number; or a flight sheet,
// one row a shot with six frames across it from its start to its end, so a
// reviewer sees every shot move.
//
// The song clock is driven from here instead of the wall clock, and the game
// is stepped in fixed 1/512 s steps of song time from the moment it starts, so
// the same position always gives the same picture. Run it from a stage's bin/
// folder, like the demo:
//
//   velmora-stills [--size WxH] OUTDIR POSITION...   writes OUTDIR/still-POSITION.png
//   velmora-stills [--size WxH] --sheet FILE.png      writes the contact sheet
//   velmora-stills [--size WxH] --flight-sheet FILE.png   writes the flight sheet
#include "camera/AutomaticCamera.h"
#include "common/Image.h"
#include "common/ShowSession.h"
#include "core/Settings.h"
#include "core/SongClock.h"
#include "stills/ContactSheet.h"
#include "stills/SheetFrames.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace velmora;

using tools::Image;

Image grabFrame(int width, int height)
{
    Image image(width, height);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<unsigned char> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL's rows run bottom-up; images top-down.
    for (int y = 0; y < height; ++y) {
        const auto* source =
            rows.data() + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) * 3;
        std::copy(source, source + static_cast<std::size_t>(width) * 3, image.at(0, y));
    }
    return image;
}

Image renderAt(ShowSession& session, double position)
{
    session.driver().advanceTo(position);
    session.show().compose();
    glFinish();
    Image frame = grabFrame(session.width(), session.height());
    glfwSwapBuffers(session.window());
    glfwPollEvents();
    return frame;
}

int usage()
{
    std::cerr << "usage: velmora-stills [--size WxH] OUTDIR POSITION...\n"
                 "       velmora-stills [--size WxH] --sheet FILE.png\n"
                 "       velmora-stills [--size WxH] --flight-sheet FILE.png\n";
    return 2;
}

// The stills, the contact sheet or the flight sheet; 0 when all were written.
int render(ShowSession& session, const std::vector<std::string>& args, bool sheet, bool flightSheet)
{
    int status = 0;
    if (sheet || flightSheet) {
        const std::vector<double>& alongShot = sheet ? contactSheetAlong : flightSheetAlong;
        const std::vector<SheetFrame> moments = sheetFrames(cameraPaths, alongShot);
        std::vector<Image> frames;
        std::vector<std::string> labels;
        for (std::size_t k = 0; k < moments.size(); ++k) {
            const SheetFrame& moment = moments[k];
            frames.push_back(renderAt(session, moment.position));
            char label[64];
            std::snprintf(label, sizeof label, "%zu  (%.3f)", moment.shot, moment.position);
            labels.emplace_back(label);
            if (k + 1 == moments.size() || moments[k + 1].shot != moment.shot) {
                const CameraPath& shot = cameraPaths[moment.shot];
                std::cout << "shot " << moment.shot << " from " << shot.front().time << " to " << shot.back().time
                          << std::endl;
            }
        }
        const int columns = static_cast<int>(alongShot.size()) == 1 ? 4 : static_cast<int>(alongShot.size());
        status = writeContactSheet(args[1], frames, labels, columns, sheet ? 480 : 320) ? 0 : 1;
    } else {
        std::vector<double> positions;
        for (std::size_t i = 1; i < args.size(); ++i) {
            positions.push_back(std::clamp(std::stod(args[i]), 0.0, 1.0));
        }
        std::sort(positions.begin(), positions.end());
        std::filesystem::create_directories(args[0]);
        for (const double position : positions) {
            char name[64];
            std::snprintf(name, sizeof name, "still-%.4f.png", position);
            const std::string path = (std::filesystem::path(args[0]) / name).string();
            const Image frame = renderAt(session, position);
            try {
                tools::writePng(frame, path);
                std::cout << path << std::endl;
            } catch (const std::exception& error) {
                std::cerr << error.what() << "\n";
                status = 1;
            }
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    int width = 0;
    int height = 0;
    if (args.size() >= 2 && args[0] == "--size") {
        if (std::sscanf(args[1].c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
            return usage();
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    const bool sheet = !args.empty() && args[0] == "--sheet";
    const bool flightSheet = !args.empty() && args[0] == "--flight-sheet";
    if (sheet || flightSheet ? args.size() != 2 : args.size() < 2) {
        return usage();
    }

    if (loadSettings() != 0) {
        return 1;
    }
    useOfflineSettings(width, height);
    // The song only gives the clock its length: it stays paused.
    const double songLength = readSongLength();
    if (songLength <= 0.0) {
        std::cerr << "cannot read the song " << songPath << "\n";
        return 1;
    }
    int status = 0;
    try {
        ShowSession session(songLength);
        status = render(session, args, sheet, flightSheet);
    } catch (const std::exception& error) {
        std::cerr << "velmora-stills: " << error.what() << "\n";
        status = 1;
    }
    return status;
}
