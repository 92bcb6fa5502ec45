// velmora-songgen: synthesises the demo's song (or its short test excerpt)
// and writes it as an MP3.
//
//   velmora-songgen OUT.mp3           the full song, 180 s
//   velmora-songgen --short OUT.mp3   the 4 s test song
//   velmora-songgen --short --bars N OUT.mp3   a test song of N bars, 2 s each
//   velmora-songgen --help                     the usage and every option
//
// Everything is deterministic: the same build writes the same bytes.
#include "songgen/output/Mastering.h"
#include "songgen/output/Mp3Writer.h"
#include "songgen/render/SongRenderer.h"
#include "songgen/score/Songs.h"

#include "common/CommandLine.h"
#include "common/CommandLineValues.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace velmora::songgen;

constexpr double songTargetLufs = -14.0;
// Well under -1 dBFS: MP3 decoding rebuilds limited peaks a few tenths of a
// dB higher than they went in, and the decoded file must stay below -1 dBFS.
constexpr double limiterCeilingDb = -2.0;

void printPlan(const Song& song)
{
    const Tempo tempo = song.tempo();
    std::printf("%s: %.0f beats at %.3f BPM, %d/4, %.3f s\n", std::string(song.title).c_str(), song.lengthBeats,
                tempo.bpm(), song.beatsPerBar, tempo.secondsAt(song.lengthBeats));
    for (const Section& section : song.sections) {
        const auto beat = static_cast<int>(section.startBeat);
        const double seconds = tempo.secondsAt(section.startBeat);
        std::printf("  %-16s beat %3d  bar %3d beat %d  %7.3f s  (%.4f of the song", std::string(section.name).c_str(),
                    beat, beat / song.beatsPerBar + 1, beat % song.beatsPerBar + 1, seconds,
                    section.startBeat / song.lengthBeats);
        if (section.stagedAt >= 0.0)
            std::printf(", staged at %.3f", section.stagedAt);
        std::printf(")\n");
    }
}

int run(bool shortSongWanted, int bars, const std::string& outPath)
{
    const auto started = std::chrono::steady_clock::now();
    const Song song = shortSongWanted ? shortSong(bars) : fullSong();
    printPlan(song);

    StereoBuffer mix = SongRenderer().render(song);
    const MasteringReport report =
        Mastering(songTargetLufs, LimiterSettings{.ceilingDb = limiterCeilingDb}).process(mix);
    Mp3Writer::write(outPath, mix, Mp3Settings{});

    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("loudness: mix %.2f LUFS, gain %+.2f dB, after limiter %.2f LUFS, peak %.2f dBFS\n",
                report.measuredLufs, report.gainDb, report.finalLufs, report.peakDbfs);
    std::printf("wrote %s: %zu frames (%.3f s) in %.2f s\n", outPath.c_str(), mix.frames(),
                static_cast<double>(mix.frames()) / cdSampleRate, elapsed);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    constexpr const char* usage = "usage: velmora-songgen [--short [--bars N]] OUT.mp3";
    CLI::App app("velmora-songgen: the demo's song synthesised and written as an MP3 (the same bytes every run)",
                 "velmora-songgen");
    velmora::tools::useToolConventions(app, usage);
    bool shortSongWanted = false;
    std::string barsText;
    std::vector<std::string> outputs;
    app.add_flag("--short", shortSongWanted, "a short test song instead of the 180 s song");
    const CLI::Option* barsOption =
        app.add_option("--bars", barsText, "with --short, the test song's length in bars of 2 s (default 2)")
            ->type_name("N")
            ->check(CLI::Validator(
                [](const std::string& text) {
                    int bars = 0;
                    return velmora::tools::parseExactly(text, bars) && bars >= 1 && bars <= 1000
                               ? std::string()
                               : std::string("--bars takes a number of bars from 1 to 1000");
                },
                ""));
    app.add_option("OUT.mp3", outputs, "the MP3 file to write");
    const std::vector<std::string> args = velmora::tools::argumentsOf(argc, argv);
    if (const std::optional<int> exitCode = velmora::tools::readCommandLine(app, args, usage)) {
        return *exitCode;
    }
    const auto refuse = [usage](const char* why) {
        std::fprintf(stderr, "velmora-songgen: %s (%s)\n", why, usage);
        return 2;
    };
    if (outputs.size() != 1) {
        return refuse(outputs.empty() ? "no output file given" : "more than one output given");
    }
    if (barsOption->count() > 0 && !shortSongWanted) {
        return refuse("--bars is for the short song");
    }
    int bars = 2;
    if (barsOption->count() > 0) {
        velmora::tools::parseExactly(barsText, bars);  // checked as it was read
    }
    try {
        return run(shortSongWanted, bars, outputs.front());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora-songgen: %s\n", error.what());
        return 1;
    }
}
