// Tests for the sound layer: exact song lengths, refusal of broken files, that
// what reaches the output is the file itself, and the silent fallback.
//
// Fixtures are MP3s encoded here with libmp3lame (with a LAME tag, so decoders
// know the exact sample count). Output is checked through SDL's "disk" driver,
// which writes the mixed stream to a file as fast as it is produced.
#include "audio/SoundEngine.h"
#include "Mp3Fixtures.h"

#include <gtest/gtest.h>
#include <lame.h>
#include <mpg123.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A private scratch directory per test, removed with everything in it.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "velmora-sound-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

using testing::Bytes;
using testing::encodeMp3;
using testing::Encoding;
using testing::id3WithPicture;
using testing::noise;

void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct DecoderDeleter {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};

// The samples a player should produce: the file decoded as interleaved stereo int16.
std::vector<std::int16_t> decodeReference(const std::string& path)
{
    int error = MPG123_OK;
    std::unique_ptr<mpg123_handle, DecoderDeleter> decoder(mpg123_new(nullptr, &error));
    mpg123_param(decoder.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    mpg123_format_none(decoder.get());
    mpg123_format(decoder.get(), 44100, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(decoder.get(), path.c_str()) != MPG123_OK)
        return {};
    std::vector<std::int16_t> pcm;
    std::vector<std::int16_t> chunk(8192);
    for (;;) {
        std::size_t bytes = 0;
        const int result = mpg123_read(decoder.get(), chunk.data(), chunk.size() * 2, &bytes);
        pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(bytes / 2));
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT)
            break;
    }
    return pcm;
}

// The deadlines below only stop a broken engine from hanging the suite.
constexpr auto patience = std::chrono::seconds(20);

bool waitUntilFinished(const Sound& sound)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!sound.isFinished()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Waits until a looped song has started over `count` times (seen as its position going back).
bool waitForRestarts(const Sound& sound, int count)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::uint32_t last = sound.getPlayPosition();
    while (count > 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::uint32_t now = sound.getPlayPosition();
        if (now < last)
            --count;
        last = now;
    }
    return true;
}

// Runs one song through SDL's disk driver and returns everything written to the output.
struct DiskRun {
    std::vector<std::int16_t> samples;  // interleaved stereo at 44.1 kHz
    std::string printed;
    bool audible = false;
    bool finished = false;  // for a looped song: it went round as often as asked
};

// A one-shot song is played to its end; a looped one until it has started over three times.
DiskRun playToDisk(const TempDir& dir, const std::string& song, float volume, float speed, bool looped = false)
{
    const std::string outputPath = dir.file("output.raw");
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", outputPath);
    ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
    DiskRun run;
    {
        ::testing::internal::CaptureStdout();
        std::unique_ptr<SoundEngine> engine = SoundEngine::create();
        run.printed = ::testing::internal::GetCapturedStdout();
        run.audible = engine->hasAudioDevice();
        engine->setSoundVolume(volume);
        Sound* sound = engine->play2D(song, looped, true);
        if (!sound)
            return run;
        sound->setPlaybackSpeed(speed);
        sound->setIsPaused(false);
        run.finished = looped ? waitForRestarts(*sound, 3) : waitUntilFinished(*sound);
    }
    const Bytes raw = readFile(outputPath);
    run.samples.resize(raw.size() / 2);
    std::memcpy(run.samples.data(), raw.data(), run.samples.size() * 2);
    return run;
}

std::ptrdiff_t firstNonZero(const std::vector<std::int16_t>& samples)
{
    const auto it = std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
    return it == samples.end() ? -1 : it - samples.begin();
}

std::ptrdiff_t lastNonZero(const std::vector<std::int16_t>& samples)
{
    const auto it = std::find_if(samples.rbegin(), samples.rend(), [](std::int16_t s) { return s != 0; });
    return it == samples.rend() ? -1 : samples.rend() - it - 1;
}

// ---------------------------------------------------------------------------

struct LengthCase {
    int rate;
    int channels;
    std::size_t frames;
    std::uint32_t expectedMs;
};

TEST(SoundEngine, ReportsExactLengthAndSeeksWithinIt)
{
    const LengthCase cases[] = {
        {44100, 2, 66150, 1500},  // 1.5 s exactly
        {44100, 2, 12345, 279},   // 279.93 ms: truncated, not rounded
        {48000, 1, 72001, 1500},  // one frame over 1.5 s at another rate, mono
        {22050, 1, 33075, 1500},  // MPEG-2 low sample rate
    };
    TempDir dir;
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::unique_ptr<SoundEngine> engine = SoundEngine::create();
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rate << " Hz, " << c.channels << " ch, " << c.frames << " frames");
        const std::string path = dir.file("song-" + std::to_string(c.rate) + "-" + std::to_string(c.frames) + ".mp3");
        writeFile(path, encodeMp3(c.rate, c.channels, c.frames));

        Sound* sound = engine->play2D(path, false, true);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->getPlayLength(), c.expectedMs);
        EXPECT_EQ(sound->getPlayPosition(), 0u);
        sound->setPlayPosition(200);
        EXPECT_EQ(sound->getPlayPosition(), 200u);
        EXPECT_FALSE(sound->isFinished());
        sound->setPlayPosition(c.expectedMs + 20);  // past the end of a one-shot song
        EXPECT_TRUE(sound->isFinished());
        sound->setPlayPosition(100);  // seeking back brings it to life again
        EXPECT_FALSE(sound->isFinished());
        EXPECT_EQ(sound->getPlayPosition(), 100u);

        Sound* looped = engine->play2D(path, true, true);
        ASSERT_NE(looped, nullptr);
        looped->setPlayPosition(c.expectedMs + 1 + 40);  // wraps into the second pass
        EXPECT_FALSE(looped->isFinished());
        EXPECT_LT(looped->getPlayPosition(), 100u);
    }
}

// Samples per channel the decoder gets out of the file, read to its end.
std::uint64_t decodedSamples(const std::string& path)
{
    int error = MPG123_OK;
    std::unique_ptr<mpg123_handle, DecoderDeleter> decoder(mpg123_new(nullptr, &error));
    mpg123_param(decoder.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    if (mpg123_open(decoder.get(), path.c_str()) != MPG123_OK)
        return 0;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(decoder.get(), &rate, &channels, &encoding) != MPG123_OK)
        return 0;
    std::uint64_t bytes = 0;
    std::vector<unsigned char> chunk(1 << 16);
    for (;;) {
        std::size_t got = 0;
        const int result = mpg123_read(decoder.get(), chunk.data(), chunk.size(), &got);
        bytes += got;
        if (result != MPG123_OK)
            break;
    }
    return bytes / static_cast<std::uint64_t>(channels * mpg123_encsize(encoding));
}

struct OddSong {
    const char* name;
    int rate;
    Bytes (*make)();
};

// Valid songs unlike the demo's own: the length the song clock runs on must
// be the decoder's exact count, whatever the rate, layout, tags or size.
const OddSong oddSongs[] = {
    {"Mono8kHz", 8000, [] { return encodeMp3(8000, 1, 24000); }},
    {"Stereo48kHz", 48000, [] { return encodeMp3(48000, 2, 96000); }},
    {"VariableRateWithoutLengthTag", 44100,
     [] { return encodeMp3(44100, 2, 88200, Encoding{.vbr = true, .tag = false}); }},
    {"BigPictureInAnId3Tag", 44100,
     [] {
         Bytes song = id3WithPicture(3 << 20);
         const Bytes audio = encodeMp3(44100, 2, 44100);
         song.insert(song.end(), audio.begin(), audio.end());
         return song;
     }},
    {"ThreeTenthsOfASecond", 44100, [] { return encodeMp3(44100, 2, 13230); }},
    // An hour: ten seconds of tagless 8 kHz mono, 360 times over (frames
    // stand alone, so the copies join into one valid stream).
    {"OneHour", 8000,
     [] {
         const Bytes ten = encodeMp3(8000, 1, 80000, Encoding{.tag = false});
         Bytes hour;
         for (int i = 0; i < 360; ++i)
             hour.insert(hour.end(), ten.begin(), ten.end());
         return hour;
     }},
};

class OddSongs : public ::testing::TestWithParam<OddSong> {};

TEST_P(OddSongs, LastExactlyAsLongAsTheyDecode)
{
    const OddSong& c = GetParam();
    TempDir dir;
    const std::string path = dir.file(std::string(c.name) + ".mp3");
    writeFile(path, c.make());
    const std::uint64_t samples = decodedSamples(path);
    ASSERT_GT(samples, 0u);
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::unique_ptr<SoundEngine> engine = SoundEngine::create();
    Sound* sound = engine->play2D(path, false, true);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getPlayLength(), static_cast<std::uint32_t>(samples * 1000 / static_cast<std::uint64_t>(c.rate)))
        << samples << " samples at " << c.rate << " Hz";
}
INSTANTIATE_TEST_SUITE_P(, OddSongs, ::testing::ValuesIn(oddSongs),
                         [](const ::testing::TestParamInfo<OddSong>& song) { return std::string(song.param.name); });

TEST(SoundEngine, RefusesWhatIsNotAnMp3WithoutCrashing)
{
    TempDir dir;
    const Bytes song = encodeMp3(44100, 2, 66150);
    std::mt19937 random(7);
    Bytes garbage(64 * 1024);
    for (unsigned char& b : garbage)
        b = static_cast<unsigned char>(random());

    struct BadFile {
        const char* name;
        std::optional<Bytes> contents;  // nullopt: the path does not exist
    };
    const BadFile cases[] = {
        {"missing.mp3", std::nullopt},
        {"empty.mp3", Bytes{}},
        {"garbage.mp3", garbage},
        {"header-only.mp3", Bytes(song.begin(), song.begin() + 4)},
        {"cut-in-first-frame.mp3", Bytes(song.begin(), song.begin() + 200)},
        {"text.mp3", Bytes{'I', 'D', '3', ' ', 'n', 'o', 't', ' ', 'r', 'e', 'a', 'l', 'l', 'y'}},
    };
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::unique_ptr<SoundEngine> engine = SoundEngine::create();
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        if (c.contents)
            writeFile(path, *c.contents);
        EXPECT_EQ(engine->play2D(path), nullptr);
    }
    fs::create_directory(dir.file("folder.mp3"));
    EXPECT_EQ(engine->play2D(dir.file("folder.mp3")), nullptr);

    // The engine is still fine afterwards.
    writeFile(dir.file("good.mp3"), song);
    Sound* good = engine->play2D(dir.file("good.mp3"), false, true);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->getPlayLength(), 1500u);
}

TEST(SoundEngine, OutputIsTheDecodedFileBitForBit)
{
    for (const bool looped : {false, true}) {
        SCOPED_TRACE(looped ? "looped" : "one-shot");
        TempDir dir;
        const std::string song = dir.file("song.mp3");
        writeFile(song, encodeMp3(44100, 2, 66150));
        const std::vector<std::int16_t> once = decodeReference(song);
        ASSERT_EQ(once.size(), 66150u * 2) << "the fixture itself must decode to its exact length";
        // A loop must join seamlessly: two passes are the samples twice, back to back.
        std::vector<std::int16_t> reference = once;
        if (looped)
            reference.insert(reference.end(), once.begin(), once.end());

        const DiskRun run = playToDisk(dir, song, 1.0f, 1.0f, looped);
        EXPECT_TRUE(run.audible);
        EXPECT_EQ(run.printed, "");
        ASSERT_TRUE(run.finished);

        // Leading silence has no fixed length: align on the first sound.
        const std::ptrdiff_t inOutput = firstNonZero(run.samples);
        const std::ptrdiff_t inReference = firstNonZero(reference);
        ASSERT_GE(inOutput, inReference) << "no signal in the output";
        const std::ptrdiff_t offset = inOutput - inReference;
        ASSERT_EQ(offset % 2, 0) << "left and right swapped";
        ASSERT_GE(run.samples.size(), static_cast<std::size_t>(offset) + reference.size());
        const auto played = run.samples.begin() + offset;
        const auto mismatch = std::mismatch(reference.begin(), reference.end(), played);
        EXPECT_EQ(mismatch.first, reference.end())
            << "first difference at sample " << (mismatch.first - reference.begin());
        if (!looped) {  // a one-shot song ends in silence
            EXPECT_TRUE(std::all_of(played + static_cast<std::ptrdiff_t>(reference.size()), run.samples.end(),
                                    [](std::int16_t s) { return s == 0; }));
        }
    }
}

TEST(SoundEngine, VolumeZeroPlaysExactSilence)
{
    TempDir dir;
    const std::string song = dir.file("song.mp3");
    writeFile(song, encodeMp3(44100, 2, 66150));

    const DiskRun run = playToDisk(dir, song, 0.0f, 1.0f);
    ASSERT_TRUE(run.finished);
    EXPECT_GE(run.samples.size(), 66150u * 2) << "the song must have played through";
    EXPECT_EQ(firstNonZero(run.samples), -1);
}

struct ResampleCase {
    int rate;
    int channels;
    float speed;
};

TEST(SoundEngine, ResamplesForSpeedAndFileRate)
{
    const ResampleCase cases[] = {
        {44100, 2, 2.0f},
        {44100, 2, 0.75f},
        {22050, 1, 1.0f},
        {48000, 2, 1.0f},
    };
    constexpr double songSeconds = 0.5;
    for (const ResampleCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rate << " Hz at speed " << c.speed);
        TempDir dir;
        const std::string song = dir.file("song.mp3");
        writeFile(song, encodeMp3(c.rate, c.channels, static_cast<std::size_t>(c.rate * songSeconds)));

        const DiskRun run = playToDisk(dir, song, 1.0f, c.speed);
        ASSERT_TRUE(run.finished);
        const std::ptrdiff_t first = firstNonZero(run.samples);
        ASSERT_GE(first, 0) << "no signal in the output";
        const double playedFrames = static_cast<double>(lastNonZero(run.samples) / 2 - first / 2 + 1);
        EXPECT_NEAR(playedFrames, 44100 * songSeconds / c.speed, 8.0);
    }
}

TEST(SoundEngine, SongCutMidStreamPlaysWhatIsThere)
{
    TempDir dir;
    const Bytes whole = encodeMp3(44100, 2, 66150);
    const std::string song = dir.file("cut.mp3");
    writeFile(song, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)));

    const DiskRun run = playToDisk(dir, song, 1.0f, 1.0f);
    ASSERT_TRUE(run.finished);
    EXPECT_GE(firstNonZero(run.samples), 0);
}

TEST(SoundEngine, FallsBackToSilenceWhenNoDeviceOpens)
{
    TempDir dir;
    const std::string song = dir.file("song.mp3");
    writeFile(song, encodeMp3(44100, 2, 66150));

    // "alsa" starts but finds no card here; the others do not even start.
    const char* drivers[] = {"alsa", "pulseaudio", "no-such-driver"};
    for (const char* name : drivers) {
        SCOPED_TRACE(name);
        ScopedEnv driver("SDL_AUDIODRIVER", name);
        ::testing::internal::CaptureStdout();
        std::unique_ptr<SoundEngine> engine = SoundEngine::create();
        const std::string printed = ::testing::internal::GetCapturedStdout();
        if (engine->hasAudioDevice()) {
            // A machine with a working device of this kind cannot show the fallback.
            EXPECT_EQ(printed, "");
            continue;
        }
        EXPECT_EQ(printed.rfind("Sound is off: no audio device (", 0), 0u) << printed;
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        EXPECT_EQ(printed.back(), '\n');

        Sound* sound = engine->play2D(song);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->getPlayLength(), 1500u);
        // The silent driver still consumes audio, so the song still reaches its end.
        sound->setPlayPosition(1400);
        EXPECT_TRUE(waitUntilFinished(*sound));
    }
}

}  // namespace
}  // namespace velmora
