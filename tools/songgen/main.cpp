// velmora-songgen: synthesises the demo's song (or its short test excerpt)
// and writes it as an MP3.
//
//   velmora-songgen OUT.mp3           the full song, 180 s
//   velmora-songgen --short OUT.mp3   the 4 s test song
//   velmora-songgen --short --bars N OUT.mp3   a test song of N bars, 2 s each
//
// Everything is deterministic: the same build writes the same bytes.
#include "songgen/output/Mastering.h"
#include "songgen/output/Mp3Writer.h"
#include "songgen/render/SongRenderer.h"
#include "songgen/score/Songs.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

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
    bool shortSongWanted = false;
    int bars = 2;
    bool barsGiven = false;
    std::string outPath;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--short") {
            shortSongWanted = true;
        } else if (arg == "--bars") {
            char* end = nullptr;
            const long value = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
            if (end == nullptr || *end != '\0' || value < 1 || value > 1000) {
                std::fprintf(stderr, "velmora-songgen: --bars takes a number of bars from 1 to 1000 (%s)\n", usage);
                return 2;
            }
            bars = static_cast<int>(value);
            barsGiven = true;
            ++i;
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "velmora-songgen: unknown option %s (%s)\n", argv[i], usage);
            return 2;
        } else if (outPath.empty()) {
            outPath = arg;
        } else {
            std::fprintf(stderr, "velmora-songgen: more than one output given (%s)\n", usage);
            return 2;
        }
    }
    if (outPath.empty()) {
        std::fprintf(stderr, "velmora-songgen: no output file given (%s)\n", usage);
        return 2;
    }
    if (barsGiven && !shortSongWanted) {
        std::fprintf(stderr, "velmora-songgen: --bars is for the short song (%s)\n", usage);
        return 2;
    }
    try {
        return run(shortSongWanted, bars, outPath);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora-songgen: %s\n", error.what());
        return 1;
    }
}
