// What one frame of velmora-capture costs, and where the time goes.
//
// Run from a stage's bin/ folder (it loads ../assets, ../shader and the song):
//   velmora_bench_capture WIDTH HEIGHT [FRAMES [SONG_POSITION [serial|overlapped]]]
// (--help lists them with their defaults)
//
// One of two ways over FRAMES frames of the song at 60 frames/s, from
// SONG_POSITION on (both, one after the other, when none is named; the second
// then draws the frames after the first's, so for a fair comparison run each
// on its own):
//   serial      one read-back buffer, waited for at once, and the frame encoded
//               on the render thread; each stage bracketed by glFinish and timed
//               on its own: render (the show's update and draw), read-back
//               (glReadPixels and the map), convert (RGBA to YUV) and encode
//               (H.264 and the MP4).
//   overlapped  what velmora-capture does: two read-back buffers, so frame i is
//               mapped after frame i + 1 is drawn, and the encoder on its own
//               thread. Only the whole frame is timed: the stages overlap.
// The MP4s go to the temporary folder and are removed again.
#include "capture/EncodeThread.h"
#include "capture/FramePlan.h"
#include "capture/PixelReader.h"
#include "capture/VideoWriter.h"
#include "capture/YuvConverter.h"
#include "common/ShowSession.h"

#include "BenchCommandLine.h"
#include "GpuTiming.h"
#include "core/Settings.h"
#include "core/SongClock.h"
#include "frame/Show.h"

#include <glad/gl.h>

#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace velmora;
using velmora::bench::median;
using velmora::bench::timed;
using velmora::bench::WallClock;

constexpr int fps = 60;
constexpr long gameStepsPerSecond = 512;

double millisecondsSince(WallClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(WallClock::now() - start).count();
}

struct Run {
    std::vector<double> render, readBack, convert, encode, whole;
    double encodeAll = 0.0;  // every encode call and the final drain, ms
    double allIn = 0.0;      // the whole run, drain included, ms
};

double sum(const std::vector<double>& samples)
{
    double total = 0.0;
    for (const double sample : samples) {
        total += sample;
    }
    return total;
}

void print(const char* name, const std::vector<double>& samples)
{
    if (!samples.empty()) {
        std::printf("  %-12s median %9.2f ms\n", name, median(samples));
    }
}

}  // namespace

int main(int argc, char** argv)
try {
    bench::BenchCommandLine line(
        "velmora_bench_capture", "what one frame of velmora-capture costs, and where the time goes",
        "usage: velmora_bench_capture WIDTH HEIGHT [FRAMES [SONG_POSITION [serial|overlapped]]]");
    line.takeFramesAndPosition(20);
    std::string only;
    line.app()
        .add_option("MODE", only, "serial or overlapped: only that way (default both, one after the other)")
        ->check(CLI::Validator(
            [](const std::string& text) {
                return text == "serial" || text == "overlapped" ? std::string()
                                                                : "MODE " + text + " is not serial nor overlapped";
            },
            ""));
    if (const std::optional<int> exitCode = line.read(argc, argv)) {
        return *exitCode;
    }
    Settings settings;
    useOfflineSettings(settings, line.width, line.height);
    const long frames = line.frames;
    const double songPosition = line.songPosition;
    av_log_set_level(AV_LOG_ERROR);
    const int width = settings.width;
    const int height = settings.height;
    const double songLength = requireSongLength();
    GameExchange exchange;
    ShowSession session(exchange, settings, songLength);
    Show& show = session.show();
    SongDriver& driver = session.driver();
    const FramePlan whole(songLength, fps, 0.0, 1.0);
    const long first = static_cast<long>(songPosition * static_cast<double>(whole.total()));
    const auto path = std::filesystem::temp_directory_path() / "velmora-capture-bench.mp4";
    long next = 0;
    const auto advance = [&] {
        driver.stepGameTo(whole.gameSteps(next, gameStepsPerSecond));
        driver.updateShow(whole.position(next));
        ++next;
    };
    while (next < first) {
        advance();
    }

    YuvConverter converter(width, height);
    std::array<ff::Frame, 2> yuv{makeYuvFrame(width, height), makeYuvFrame(width, height)};
    std::array<Run, 2> runs;
    for (int overlapped = 0; overlapped < 2; ++overlapped) {
        if ((only == "serial" && overlapped != 0) || (only == "overlapped" && overlapped == 0)) {
            continue;
        }
        Run& run = runs[static_cast<std::size_t>(overlapped)];
        const FramePlan plan(songLength, fps, whole.position(next) - 1e-9, 1.0);
        tools::OutputFile output(path, true, {});
        Mp4File file(output);
        VideoWriter writer(file, width, height, plan, songPath);
        EncodeThread encoding([&writer](AVFrame* frame) { writer.add(frame); }, overlapped != 0);
        PixelReader reader(width, height, overlapped != 0 ? 2 : 1, session.surface());
        long encoded = 0;
        const auto encode = [&](const unsigned char* rgba) {
            AVFrame* frame = yuv[static_cast<std::size_t>(encoded % 2)].get();
            if (overlapped != 0) {
                converter.convert(rgba, frame);
                frame->pts = encoded++;
                encoding.submit(frame);
                return;
            }
            run.convert.push_back(timed([&] { converter.convert(rgba, frame); }));
            frame->pts = encoded++;
            run.encode.push_back(timed([&] { encoding.submit(frame); }));
        };
        glFinish();
        const auto runStart = WallClock::now();
        for (long i = 0; i < frames; ++i) {
            const auto start = WallClock::now();
            if (overlapped != 0) {
                advance();
                show.compose();
                if (reader.full()) {
                    reader.takeOldest(encode);
                }
                reader.queueRead();
            } else {
                run.render.push_back(timed([&] {
                    advance();
                    show.compose();
                }));
                const auto readStart = WallClock::now();
                reader.queueRead();
                reader.takeOldest([&](const unsigned char* rgba) {
                    run.readBack.push_back(millisecondsSince(readStart));
                    encode(rgba);
                });
            }
            session.surface().takeEvents();
            run.whole.push_back(millisecondsSince(start));
        }
        while (!reader.empty()) {
            reader.takeOldest(encode);
        }
        encoding.wait();
        const auto drainStart = WallClock::now();
        writer.finish();
        const double drain = millisecondsSince(drainStart);
        run.allIn = millisecondsSince(runStart);
        run.encodeAll = sum(run.encode) + drain;
        std::filesystem::remove(path);
    }

    std::printf("%d x %d, %ld frames from %.3f of the song, %s\n", width, height, frames, songPosition,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    if (only != "overlapped") {
        std::printf("serial:\n");
        print("render", runs[0].render);
        print("read-back", runs[0].readBack);
        print("convert", runs[0].convert);
        print("encode", runs[0].encode);
        print("whole frame", runs[0].whole);
        // The encoder holds frames back for its look-ahead and works on them in
        // its own threads: its real cost shows in the mean, drain included.
        std::printf("  %-12s mean   %9.2f ms (drain included)\n", "encode", runs[0].encodeAll / double(frames));
        std::printf("  %-12s mean   %9.2f ms (drain included)\n", "all in", runs[0].allIn / double(frames));
    }
    if (only != "serial") {
        std::printf("overlapped:\n");
        print("whole frame", runs[1].whole);
        std::printf("  %-12s mean   %9.2f ms (drain included)\n", "all in", runs[1].allIn / double(frames));
    }
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "velmora_bench_capture: %s\n", error.what());
    return 1;
}
