// Tests of the generated songs as the demo ships them: the lengths the sound
// layer reports (the timeline is laid out in fractions of that length), the
// exact decoded sample count, and a loudness shape that follows the
// arrangement: drops that hit harder than what leads into them, silence at
// both ends, and a master at streaming loudness that never clips.
//
// Reads the MP3 files velmora-songgen writes at build time; nothing here
// synthesises anything. Loudness is measured with libebur128 (ITU-R BS.1770)
// on the decoded file, which is what a listener hears.
#include "CaseName.h"
#include "audio/SoundEngine.h"

#include <ebur128.h>
#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {
namespace {

using testing::PrintTo;

constexpr long songRate = 44100;
constexpr int songChannels = 2;

// ------------------------------------------------------------- decoding

struct Pcm {
    long rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
    std::string error;           // empty when the file decoded completely

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};

// Decodes the whole file to float at its own rate and channel count, so the
// test sees what the file holds rather than what a conversion makes of it.
// Gapless decoding (mpg123's default) trims the encoder delay and padding
// using the LAME tag, which is what makes the sample count exact.
Pcm decode(const std::string& path)
{
    Pcm pcm;
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) {
        pcm.error = path + " is missing (built by the velmora-song target)";
        return pcm;
    }
    mpg123_init();  // a no-op on current libraries, needed on old ones
    int result = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleDeleter> handle(mpg123_new(nullptr, &result));
    if (!handle) {
        pcm.error = "mpg123_new failed";
        return pcm;
    }
    mpg123_handle* h = handle.get();
    mpg123_format_none(h);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i)
        mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);

    int encoding = 0;
    if (mpg123_open(h, path.c_str()) != MPG123_OK ||
        mpg123_getformat(h, &pcm.rate, &pcm.channels, &encoding) != MPG123_OK) {
        pcm.error = path + ": " + mpg123_strerror(h);
        return pcm;
    }

    std::vector<unsigned char> buffer(1 << 16);
    for (;;) {
        std::size_t bytes = 0;
        const int status = mpg123_read(h, buffer.data(), buffer.size(), &bytes);
        const auto* floats = reinterpret_cast<const float*>(buffer.data());
        pcm.samples.insert(pcm.samples.end(), floats, floats + bytes / sizeof(float));
        if (status == MPG123_DONE)
            break;
        if (status != MPG123_OK) {
            pcm.error = path + ": " + mpg123_strerror(h);
            break;
        }
    }
    return pcm;
}

// Decoding three minutes takes a moment; every test in this process shares one copy.
const Pcm& decoded(const std::string& path)
{
    static std::map<std::string, Pcm> cache;
    auto found = cache.find(path);
    if (found == cache.end())
        found = cache.emplace(path, decode(path)).first;
    return found->second;
}

const Pcm& song()
{
    return decoded(VELMORA_SONG_PATH);
}

// ------------------------------------------------------------- measuring

struct Ebur128Deleter {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};
using Meter = std::unique_ptr<ebur128_state, Ebur128Deleter>;

Meter meterFor(const Pcm& pcm, int mode)
{
    return Meter(ebur128_init(static_cast<unsigned>(pcm.channels), static_cast<unsigned long>(pcm.rate), mode));
}

std::size_t frameAt(const Pcm& pcm, double seconds)
{
    const auto frame = static_cast<std::size_t>(std::llround(seconds * static_cast<double>(pcm.rate)));
    return std::min(frame, pcm.frames());
}

void feed(ebur128_state* meter, const Pcm& pcm, std::size_t from, std::size_t to)
{
    ebur128_add_frames_float(meter, pcm.samples.data() + from * static_cast<std::size_t>(pcm.channels), to - from);
}

// Integrated (gated) loudness of one stretch of the song, as if it were a
// song of its own: the number a listener compares sections by.
double integratedLufs(const Pcm& pcm, double fromSeconds, double toSeconds)
{
    Meter meter = meterFor(pcm, EBUR128_MODE_I);
    if (!meter)
        return std::numeric_limits<double>::quiet_NaN();
    feed(meter.get(), pcm, frameAt(pcm, fromSeconds), frameAt(pcm, toSeconds));
    double lufs = 0.0;
    if (ebur128_loudness_global(meter.get(), &lufs) != EBUR128_SUCCESS)
        return std::numeric_limits<double>::quiet_NaN();
    return lufs;
}

double toDb(double amplitude)
{
    return 20.0 * std::log10(std::max(amplitude, 1e-12));
}

// RMS of the louder channel over a stretch, in dBFS (1.0 = full scale).
double rmsDbfs(const Pcm& pcm, std::size_t from, std::size_t to)
{
    double loudest = 0.0;
    for (int channel = 0; channel < pcm.channels; ++channel) {
        double sum = 0.0;
        for (std::size_t frame = from; frame < to; ++frame) {
            const double x =
                pcm.samples[frame * static_cast<std::size_t>(pcm.channels) + static_cast<std::size_t>(channel)];
            sum += x * x;
        }
        loudest = std::max(loudest, std::sqrt(sum / static_cast<double>(std::max<std::size_t>(to - from, 1))));
    }
    return toDb(loudest);
}

// ------------------------------------------------------------- lengths

struct SongFile {
    const char* name;
    const char* path;
    std::uint32_t lengthMs;
    std::size_t framesPerChannel;
};

const SongFile songFiles[] = {
    {"FullSong", VELMORA_SONG_PATH, 180000, 180 * songRate},
    {"ShortSong", VELMORA_SHORT_SONG_PATH, 4000, 4 * songRate},
};

class SongFileLength : public ::testing::TestWithParam<SongFile> {};

// The demo places every scripted moment at a fraction of the length the sound
// layer reports, so that number has to be the song's length to the millisecond.
TEST_P(SongFileLength, SoundLayerReportsTheExactLength)
{
    const SongFile& file = GetParam();
    ASSERT_TRUE(std::filesystem::is_regular_file(file.path))
        << file.path << " is missing (built by the velmora-song target)";
    // No sound card here: SDL's dummy driver still opens and measures songs.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<SoundEngine> engine = SoundEngine::create();
    ASSERT_NE(engine, nullptr);
    Sound* sound = engine->play2D(file.path, false, true);
    ASSERT_NE(sound, nullptr) << file.path << " did not open as a song";
    EXPECT_EQ(sound->getPlayLength(), file.lengthMs);
}

// A whole number of milliseconds can hide a few stray frames of encoder delay
// or padding; the decoded sample count cannot.
TEST_P(SongFileLength, DecodesToExactlyItsSamplesAt44100HzStereo)
{
    const SongFile& file = GetParam();
    const Pcm& pcm = decoded(file.path);
    ASSERT_TRUE(pcm.error.empty()) << pcm.error;
    EXPECT_EQ(pcm.rate, songRate);
    EXPECT_EQ(pcm.channels, songChannels);
    EXPECT_EQ(pcm.frames(), file.framesPerChannel);
}

INSTANTIATE_TEST_SUITE_P(, SongFileLength, ::testing::ValuesIn(songFiles), testing::CaseName{});

// ------------------------------------------------------------- loudness plan

// The song's sections in seconds (beats of 0.45 s), as the arrangement places them.
struct SongSection {
    std::string_view name;
    double from;
    double to;
};

constexpr SongSection sections[] = {
    {"intro", 0.0, 19.8},
    {"bricks", 19.8, 24.3},
    {"groove", 24.3, 45.9},
    {"build", 45.9, 53.1},
    // 53.1 to 53.55: one beat of held breath, too short to judge on its own.
    {"drop", 53.55, 67.5},
    {"drop accent", 67.5, 79.2},
    {"breakdown", 79.2, 108.0},
    {"rebuild", 108.0, 130.5},
    {"riser", 130.5, 134.1},
    {"big drop", 134.1, 148.5},
    {"big drop accent", 148.5, 171.0},
    {"outro", 171.0, 180.0},
};

const std::map<std::string_view, double>& sectionLoudness()
{
    static const std::map<std::string_view, double> table = [] {
        std::map<std::string_view, double> lufs;
        for (const SongSection& section : sections)
            lufs[section.name] = integratedLufs(song(), section.from, section.to);
        // Printed once so a failing relation can be read against the whole song.
        std::printf("section loudness (integrated, LUFS):\n");
        for (const SongSection& section : sections)
            std::printf("  %-16s %6.2f-%6.2f s  %7.2f\n", std::string(section.name).c_str(), section.from, section.to,
                        lufs[section.name]);
        return lufs;
    }();
    return table;
}

// About the smallest loudness step listeners reliably hear: a drop that is
// less than this above its build does not land as a drop.
constexpr double audibleStepLu = 1.0;
// The big drop is mastered against the same limiter ceiling as the first,
// so "at least as loud" can only hold to within the limiter's give.
constexpr double limiterGiveLu = 0.5;

struct Relation {
    const char* name;
    std::string_view louder;
    std::string_view quieter;
    double byAtLeastLu;  // negative: may be quieter by up to this much
};

const Relation plan[] = {
    {"DropOverBuild", "drop", "build", audibleStepLu},
    {"DropOverBreakdown", "drop", "breakdown", audibleStepLu},
    {"DropOverIntro", "drop", "intro", audibleStepLu},
    {"BigDropOverBuild", "big drop", "build", audibleStepLu},
    {"BigDropOverBreakdown", "big drop", "breakdown", audibleStepLu},
    {"BigDropOverIntro", "big drop", "intro", audibleStepLu},
    {"BigDropAtLeastAsLoudAsDrop", "big drop", "drop", -limiterGiveLu},
};

class LoudnessPlan : public ::testing::TestWithParam<Relation> {
protected:
    void SetUp() override { ASSERT_TRUE(song().error.empty()) << song().error; }
};

TEST_P(LoudnessPlan, SectionsKeepTheirOrder)
{
    const Relation& relation = GetParam();
    const auto& lufs = sectionLoudness();
    const double louder = lufs.at(relation.louder);
    const double quieter = lufs.at(relation.quieter);
    EXPECT_GE(louder - quieter, relation.byAtLeastLu)
        << relation.louder << " " << louder << " LUFS, " << relation.quieter << " " << quieter << " LUFS";
}

INSTANTIATE_TEST_SUITE_P(, LoudnessPlan, ::testing::ValuesIn(plan), testing::CaseName{});

// A section the gate throws away entirely (or that measures absurdly low)
// has lost its instruments; the relations above would then compare nonsense.
TEST(SongLoudness, EverySectionIsAudible)
{
    ASSERT_TRUE(song().error.empty()) << song().error;
    for (const auto& [name, lufs] : sectionLoudness())
        EXPECT_GT(lufs, -40.0) << name;
}

// The song fades in from and out to nothing: no click when the demo starts
// it, none when it ends.
TEST(SongLoudness, StartsAndEndsInSilence)
{
    const Pcm& pcm = song();
    ASSERT_TRUE(pcm.error.empty()) << pcm.error;
    const std::size_t edge = static_cast<std::size_t>(pcm.rate / 20);  // 50 ms
    ASSERT_GT(pcm.frames(), 2 * edge);
    EXPECT_LT(rmsDbfs(pcm, 0, edge), -50.0) << "first 50 ms";
    EXPECT_LT(rmsDbfs(pcm, pcm.frames() - edge, pcm.frames()), -50.0) << "last 50 ms";
}

// Mastered for streaming loudness: players that normalise to -14 LUFS leave
// it alone, and it sits level with other music when they do not.
TEST(SongLoudness, WholeSongIsAtStreamingLoudness)
{
    const Pcm& pcm = song();
    ASSERT_TRUE(pcm.error.empty()) << pcm.error;
    const double seconds = static_cast<double>(pcm.frames()) / static_cast<double>(pcm.rate);
    EXPECT_NEAR(integratedLufs(pcm, 0.0, seconds), -14.0, 1.0);
}

// The limiter works on the synthesised samples; decoding the MP3 rebuilds
// peaks a little higher, and the reconstructed waveform between samples can
// be higher again. Both must stay under -1 dBFS so no converter clips.
TEST(SongLoudness, PeaksStayBelowMinusOneDbfs)
{
    const Pcm& pcm = song();
    ASSERT_TRUE(pcm.error.empty()) << pcm.error;
    Meter meter = meterFor(pcm, EBUR128_MODE_TRUE_PEAK);
    ASSERT_NE(meter, nullptr);
    feed(meter.get(), pcm, 0, pcm.frames());
    double truePeak = 0.0;
    double samplePeak = 0.0;
    for (int channel = 0; channel < pcm.channels; ++channel) {
        double value = 0.0;
        ASSERT_EQ(ebur128_true_peak(meter.get(), static_cast<unsigned>(channel), &value), EBUR128_SUCCESS);
        truePeak = std::max(truePeak, value);
        ASSERT_EQ(ebur128_sample_peak(meter.get(), static_cast<unsigned>(channel), &value), EBUR128_SUCCESS);
        samplePeak = std::max(samplePeak, value);
    }
    EXPECT_LE(toDb(samplePeak), -1.0);
    EXPECT_LE(toDb(truePeak), -1.0) << "sample peak " << toDb(samplePeak) << " dBFS";
}

}  // namespace
}  // namespace velmora
