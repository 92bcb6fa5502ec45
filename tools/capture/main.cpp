// velmora-capture: renders the show frame by frame, with the scripted camera,
// and writes an MP4 with the song as its sound track. It reads its stage
// (../assets, ../shader) from beside its own bin/ folder, wherever it is
// started:
//
//   velmora-capture [--size WxH] [--fps N] [--from P] [--to P] [--part K/N] [--overwrite] OUTPUT.mp4
//   velmora-capture --join [--overwrite] OUTPUT.mp4 PART.mp4...
//   velmora-capture --check PART.mp4...
//   velmora-capture --help                  the usages and every option
//
// An existing OUTPUT is only replaced with --overwrite (or -y), and only when
// it is a regular file the run does not read. Ctrl-C, SIGTERM, a hang-up or a
// broken pipe ends the run with nothing written.
//
// Frame i shows the song at i / fps seconds (see FramePlan.h). The show is
// stepped along the song exactly as the stills renderer steps it, from the
// song's start even for a part, so a part's frames are the same frames of the
// whole capture and parts join without re-encoding.
#include "capture/CaptureOptions.h"
#include "capture/EncodeThread.h"
#include "capture/FramePlan.h"
#include "capture/PartJoiner.h"
#include "capture/PixelReader.h"
#include "capture/ProgressLine.h"
#include "capture/VideoWriter.h"
#include "capture/YuvConverter.h"
#include "common/CommandLine.h"
#include "common/Interruption.h"
#include "common/OutputFile.h"
#include "common/ShowSession.h"

#include "core/GameExchange.h"
#include "core/Settings.h"
#include "core/SongClock.h"
#include "frame/Show.h"
#include "simulation/LogicEngine.h"

#include <glad/gl.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

namespace {

using namespace velmora;

constexpr auto gameStepsPerSecond = static_cast<long>(1.0 / logicPeriod + 0.5);

// Whether the progress line is on the terminal without its line end.
bool progressShown = false;

// Draws the part's frames and hands them to `writer`, reading frame i back
// while frame i + 1 is drawn and encoding it while frame i + 2 is drawn.
void capture(ShowSession& session, const FramePlan& plan, VideoWriter& writer)
{
    DrawingSurface& surface = session.surface();
    Show& show = session.show();
    SongDriver& driver = session.driver();
    const int width = session.width();
    const int height = session.height();
    for (long i = 0; i < plan.first(); ++i) {
        tools::stopIfInterrupted();
        driver.stepGameTo(plan.gameSteps(i, gameStepsPerSecond));
        driver.updateShow(plan.position(i));
    }

    YuvConverter converter(width, height);
    std::array<ff::Frame, 2> frames{makeYuvFrame(width, height), makeYuvFrame(width, height)};
    EncodeThread encoding([&writer](AVFrame* frame) { writer.add(frame); }, true);
    PixelReader reader(width, height, 2, surface);
    ProgressLine progress(stdout, plan.count());
    progressShown = progress.inPlace();
    long encoded = 0;
    const auto encode = [&](const unsigned char* rgba) {
        AVFrame* frame = frames[static_cast<std::size_t>(encoded % 2)].get();
        converter.convert(rgba, frame);
        frame->pts = encoded++;
        encoding.submit(frame);
        progress.update(encoded);
    };

    for (long i = plan.first(); i < plan.end(); ++i) {
        tools::stopIfInterrupted();
        if (surface.closeRequested()) {
            throw tools::Interrupted();
        }
        driver.stepGameTo(plan.gameSteps(i, gameStepsPerSecond));
        driver.updateShow(plan.position(i));
        show.compose();
        if (reader.full()) {
            reader.takeOldest(encode);
        }
        reader.queueRead();
        surface.takeEvents();
    }
    while (!reader.empty()) {
        reader.takeOldest(encode);
    }
    encoding.wait();
    tools::stopIfInterrupted();
    progress.end();
    progressShown = false;
}

// The frames the options ask for: the range's, or its part's.
FramePlan framePlan(const CaptureOptions& options, double songLength)
{
    return options.parts > 0
               ? FramePlan::ofPart(songLength, options.fps, options.from, options.to, options.part, options.parts)
               : FramePlan(songLength, options.fps, options.from, options.to);
}

// velmora-capture --join OUTPUT.mp4 PART...: the parts, in the order given,
// joined without re-encoding. Paths are taken from where the program was
// started; no stage is needed.
int join(const CaptureOptions& options)
{
    const std::string shownAs = options.output.string();
    const std::vector<std::filesystem::path>& parts = options.inputs;
    av_log_set_level(AV_LOG_QUIET);  // every failure is said in our one line
    tools::installInterruptHandlers();
    try {
        // The parts are read: none of them may become the output.
        tools::OutputFile output(std::filesystem::absolute(options.output), options.overwrite,
                                 tools::identitiesUnder(parts), shownAs);
        const JoinedVideo joined = joinParts(parts, output);
        std::printf("%s: %ld frames, %dx%d at %g frames/s, %.3f s, joined from %zu part%s\n", shownAs.c_str(),
                    joined.frames, joined.width, joined.height, joined.fps, joined.seconds, parts.size(),
                    parts.size() == 1 ? "" : "s");
    } catch (const std::exception& error) {
        std::cerr << "velmora-capture: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

// velmora-capture --check PART...: each part read whole; one line for each
// (its frames, picture and rate), or the one line that says what is wrong and
// exit 1. A farm uses it to count a part as done only when it is complete.
int check(const CaptureOptions& options)
{
    av_log_set_level(AV_LOG_QUIET);  // every failure is said in our one line
    for (const std::filesystem::path& file : options.inputs) {
        try {
            const CheckedPart part = checkPart(file);
            std::printf("%s: frames %ld to %ld of %ld, %dx%d at %d frames/s, complete\n", file.c_str(),
                        part.label.first, part.label.end - 1, part.label.total, part.width, part.height,
                        part.label.fps);
        } catch (const std::exception& error) {
            std::fflush(stdout);
            std::cerr << "velmora-capture: " << error.what() << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args = tools::argumentsOf(argc, argv);
    if (tools::asksForHelp(args)) {
        std::cout << captureHelp();
        return 0;
    }
    const auto parsed = parseCaptureOptions(args);
    if (const auto* problem = std::get_if<std::string>(&parsed)) {
        std::cerr << "velmora-capture: " << *problem << "\n";
        return 2;
    }
    CaptureOptions options = std::get<CaptureOptions>(parsed);
    if (options.mode == CaptureOptions::Mode::Join) {
        return join(options);
    }
    if (options.mode == CaptureOptions::Mode::Check) {
        return check(options);
    }
    av_log_set_level(AV_LOG_ERROR);
    // Named in messages as the user wrote it.
    const std::string given = options.output.string();
    Settings settings;
    if (!startOfflineRun("velmora-capture", options.output, options.width, options.height, settings)) {
        return 1;
    }
    if (options.planOnly) {
        try {
            std::printf("%ld frames\n", framePlan(options, requireSongLength()).count());
        } catch (const std::exception& error) {
            std::cerr << "velmora-capture: " << error.what() << "\n";
            return 1;
        }
        return 0;
    }

    int status = 0;
    try {
        // The output first: a path that cannot be written ends the run
        // before anything else starts.
        tools::OutputFile output(options.output, options.overwrite, tools::stageReadFiles(), given);
        Mp4File file(output);
        const double songLength = requireSongLength();
        const FramePlan plan = framePlan(options, songLength);
        if (plan.count() <= 0) {
            throw std::runtime_error("the range from " + std::to_string(options.from) + " to " +
                                     std::to_string(options.to) + " holds no frame");
        }
        VideoWriter writer(file, options.width, options.height, plan, songPath);

        {
            GameExchange exchange;
            ShowSession session(exchange, settings, songLength);
            capture(session, plan, writer);
            writer.finish();
        }

        std::error_code ignored;
        const auto bytes = std::filesystem::file_size(options.output, ignored);
        std::printf("%s: %ld frames, %dx%d at %d frames/s, %.3f s, %.1f MB\n", given.c_str(), plan.count(),
                    options.width, options.height, options.fps, static_cast<double>(plan.count()) / options.fps,
                    static_cast<double>(bytes) / 1e6);
    } catch (const std::exception& error) {
        if (progressShown) {
            std::fputc('\n', stdout);
        }
        std::fflush(stdout);
        std::cerr << "velmora-capture: " << error.what() << "\n";
        status = 1;
    }
    return status;
}
