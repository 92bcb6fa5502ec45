// velmora-capture run from a copied stage with the short test song: the MP4
// read back through libavformat, its frames against the stills renderer's,
// two parts joined by FFmpeg's concat demuxer against the whole, and the
// inputs it must refuse.
#include "CaseName.h"
#include "DecodedMedia.h"
#include "StageRunner.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/stat.h>

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <tuple>

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::DecodedMedia;
using testing::decodeMedia;
using testing::differingShare;
using testing::haveDisplay;
using testing::meanDifference;
using testing::Picture;
using testing::PrintTo;
using testing::RunResult;
using testing::Stage;
namespace fs = std::filesystem;

const fs::path stageSource = VELMORA_STAGE_DIR;
const fs::path shortSong = VELMORA_TEST_SONG;
const fs::path captureProgram = fs::path(VELMORA_STAGE_DIR) / "bin" / "velmora-capture";
// Half the video page's default rate: every check holds at any rate, and the
// captures cost half the frames.
constexpr int fps = 15;

std::string describe(const RunResult& run)
{
    return "exit " + std::to_string(run.exitCode) + " after " + std::to_string(run.seconds) + " s\n--- stdout ---\n" +
           run.out + "--- stderr ---\n" + run.err;
}

// A stage whose bin/velmora is the capture, with the stills renderer beside it.
std::unique_ptr<Stage> makeStage()
{
    auto stage = std::make_unique<Stage>(stageSource, shortSong, captureProgram);
    fs::copy_file(stageSource / "bin" / "velmora-stills", stage->root() / "bin" / "velmora-stills");
    fs::create_directories(stage->root() / "out");
    return stage;
}

RunResult capture(Stage& stage, std::vector<std::string> arguments)
{
    stage.passArguments(std::move(arguments));
    return stage.run({}, 300s);
}

// The captures most cases read (the whole song, two parts by range, three by
// number) are made once a run, by SharedCaptures.AreMadeOnceForEveryCase,
// into the build folder; every other case copies them into its own stage. A
// stamp names the capture program they were made by (its size and time), so a
// rebuilt program's cases never read an older program's videos.
const fs::path sharedFolder = VELMORA_SHARED_CAPTURES;

std::string programStamp()
{
    std::error_code error;
    const auto size = fs::file_size(captureProgram, error);
    const auto time = fs::last_write_time(captureProgram, error).time_since_epoch().count();
    return std::to_string(size) + " " + std::to_string(time);
}

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool sharedCapturesAreCurrent()
{
    return readText(sharedFolder / "stamp") == programStamp();
}

// The capture into ../out/NAME, copied from the shared ones when they are
// current; made here otherwise.
RunResult sharedCapture(Stage& stage, const std::vector<std::string>& arguments)
{
    const std::string name = fs::path(arguments.back()).filename().string();
    if (sharedCapturesAreCurrent() && fs::exists(sharedFolder / name)) {
        fs::copy_file(sharedFolder / name, stage.root() / "out" / name, fs::copy_options::overwrite_existing);
        RunResult copied;
        copied.out = readText(sharedFolder / (name + ".out"));
        return copied;
    }
    return capture(stage, arguments);
}

bool folderIsEmpty(const fs::path& folder)
{
    return fs::is_empty(folder);
}

// The song's true length: its decoded samples (FFmpeg drops the encoder's delay and padding).
double songSeconds()
{
    static const double seconds = decodeMedia(shortSong).audioSeconds;
    return seconds;
}

long expectedFrames()
{
    return static_cast<long>(std::ceil(fps * songSeconds()));
}

// One stage and its captures for the whole test program, made when first asked.
class Captures {
public:
    static Captures& get()
    {
        static Captures captures;
        return captures;
    }

    const RunResult& wholeRun()
    {
        if (!whole_) {
            whole_ = sharedCapture(*stage_, {"--size", "320x240", "--fps", std::to_string(fps), "../out/whole.mp4"});
        }
        return *whole_;
    }
    const DecodedMedia& whole()
    {
        if (!wholeMedia_) {
            wholeRun();
            wholeMedia_ = decodeMedia(stage_->root() / "out" / "whole.mp4");
        }
        return *wholeMedia_;
    }

    // The parts 0 to 0.5 and 0.5 to 1 (--from, --to), joined by the concat
    // demuxer; and the same song in three parts by number (--part K/3).
    const DecodedMedia& joinedParts()
    {
        if (!joined_) {
            joined_ = joined({{"--from", "0", "--to", "0.5"}, {"--from", "0.5", "--to", "1"}}, "ab");
        }
        return *joined_;
    }
    const DecodedMedia& joinedThirds()
    {
        if (!joinedThirds_) {
            joinedThirds_ = joined({{"--part", "1/3"}, {"--part", "2/3"}, {"--part", "3/3"}}, "thirds");
        }
        return *joinedThirds_;
    }

    // The stills renderer's picture at song fraction `position`, drawn off
    // screen (no display named) when asked.
    Picture still(double position, bool offScreen = false)
    {
        const fs::path folder =
            stage_->root() / "stills" / (std::to_string(position) + (offScreen ? "-off-screen" : ""));
        const std::string command = std::string(offScreen ? "unset DISPLAY XAUTHORITY; " : "") + "cd '" +
                                    (stage_->root() / "bin").string() + "' && ./velmora-stills --size 320x240 '" +
                                    folder.string() + "' " + std::to_string(position) + " >/dev/null 2>&1";
        Picture picture;
        if (std::system(command.c_str()) != 0 || !fs::exists(folder)) {
            return picture;
        }
        for (const auto& entry : fs::directory_iterator(folder)) {
            int channels = 0;
            unsigned char* data = stbi_load(entry.path().c_str(), &picture.width, &picture.height, &channels, 3);
            if (data != nullptr) {
                picture.rgb.assign(data, data + static_cast<std::ptrdiff_t>(picture.width) * picture.height * 3);
                stbi_image_free(data);
            }
        }
        return picture;
    }

    Stage& stage() { return *stage_; }

private:
    Captures() : stage_(makeStage()) {}

    std::unique_ptr<Stage> stage_;
    std::optional<RunResult> whole_;
    std::optional<DecodedMedia> wholeMedia_;
    std::optional<DecodedMedia> joined_;
    std::optional<DecodedMedia> joinedThirds_;

    // Captures each part's range into out/NAME-K.mp4 and joins them.
    DecodedMedia joined(const std::vector<std::vector<std::string>>& ranges, const std::string& name)
    {
        std::string list;
        for (std::size_t k = 0; k < ranges.size(); ++k) {
            const std::string part = name + "-" + std::to_string(k + 1) + ".mp4";
            std::vector<std::string> arguments{"--size", "320x240", "--fps", std::to_string(fps)};
            arguments.insert(arguments.end(), ranges[k].begin(), ranges[k].end());
            arguments.push_back("../out/" + part);
            const RunResult run = sharedCapture(*stage_, arguments);
            EXPECT_EQ(run.exitCode, 0) << describe(run);
            list += "file 'out/" + part + "'\n";
        }
        const fs::path listFile = stage_->root() / (name + ".txt");
        std::ofstream(listFile) << list;
        return decodeMedia(listFile, true);
    }
};

// Made first (ctest's fixture): the shared captures, from scratch, with what
// each run printed; the stamp last, so a half-made set is never read.
TEST(SharedCaptures, AreMadeOnceForEveryCase)
{
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    }
    fs::remove_all(sharedFolder);
    ASSERT_FALSE(sharedCapturesAreCurrent());
    Captures& captures = Captures::get();
    ASSERT_EQ(captures.wholeRun().exitCode, 0) << describe(captures.wholeRun());
    fs::create_directories(sharedFolder);
    std::ofstream(sharedFolder / "whole.mp4.out") << captures.wholeRun().out;
    captures.joinedParts();
    captures.joinedThirds();
    ASSERT_FALSE(::testing::Test::HasFailure());
    for (const auto& entry : fs::directory_iterator(captures.stage().root() / "out")) {
        fs::copy_file(entry.path(), sharedFolder / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
    std::ofstream(sharedFolder / "stamp") << programStamp();
    EXPECT_TRUE(sharedCapturesAreCurrent());
}

TEST(Capture, TheWholeSongIsOneH264StreamWithTheSong)
{
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    }
    const RunResult& run = Captures::get().wholeRun();
    ASSERT_EQ(run.exitCode, 0) << describe(run);
    const DecodedMedia& video = Captures::get().whole();
    ASSERT_EQ(video.error, "");
    EXPECT_EQ(video.videoStreams, 1);
    EXPECT_EQ(video.videoCodec, "h264");
    EXPECT_EQ(video.width, 320);
    EXPECT_EQ(video.height, 240);
    // ceil(fps x song length) frames: the last one less than a frame before the song's end.
    EXPECT_EQ(static_cast<long>(video.frames.size()), expectedFrames());
    EXPECT_EQ(video.audioStreams, 1);
    EXPECT_NEAR(video.audioSeconds, songSeconds(), 1.0 / fps);
}

TEST(Capture, FramesMatchTheStillsAtTheSamePositions)
{
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    }
    const DecodedMedia& video = Captures::get().whole();
    ASSERT_EQ(static_cast<long>(video.frames.size()), expectedFrames());
    // Whole seconds lie on the stills' update grid (1/64 s) and on the
    // frames'; the stills land on the first grid point after the position
    // asked for, so ask a little before.
    std::vector<Picture> stills;
    for (const int second : {1, 2, 3}) {
        stills.push_back(Captures::get().still((second - 1.0 / 128.0) / songSeconds()));
        ASSERT_EQ(stills.back().width, 320) << "no still at " << second << " s";
    }
    // The show is updated once a frame here and 64 times a second there, so
    // the particles (thousands of sparks) have moved along other time steps:
    // the frame is not the still, but far closer to it than its neighbours are.
    // H.264's loss (chroma at a quarter of the pixels) adds a little.
    for (std::size_t i = 0; i < stills.size(); ++i) {
        const std::size_t n = static_cast<std::size_t>(fps) * (i + 1);
        const double same = meanDifference(video.frames[n], stills[i]);
        const double neighbours =
            std::min(meanDifference(video.frames[n - 1], stills[i]), meanDifference(video.frames[n + 1], stills[i]));
        EXPECT_LT(same, 16.0) << "at " << i + 1 << " s";
        EXPECT_LT(same, 0.5 * neighbours) << "at " << i + 1 << " s: the frame before or after is as close";
    }
}

TEST(Capture, PartsJoinedWithoutReencodingAreTheWhole)
{
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    }
    const DecodedMedia& whole = Captures::get().whole();
    for (const auto& [parts, joined] : {std::pair{"two by range", &Captures::get().joinedParts()},
                                        std::pair{"three by number", &Captures::get().joinedThirds()}}) {
        SCOPED_TRACE(parts);
        ASSERT_EQ(joined->error, "");
        ASSERT_EQ(joined->frames.size(), whole.frames.size());
        for (std::size_t i = 0; i < whole.frames.size(); ++i) {
            // Bit for bit until the fountains start: their sparks are appended by
            // several GPU work groups in any order, so two runs of the same frame
            // blend a few of them differently (as two separate whole captures do).
            // A frame's neighbours differ by ten times as much.
            EXPECT_LT(meanDifference(joined->frames[i], whole.frames[i]), 4.0) << "frame " << i;
            EXPECT_NEAR(joined->frameSeconds[i], static_cast<double>(i) / fps, 0.002) << "frame " << i;
        }
        EXPECT_NEAR(joined->audioSeconds, songSeconds(), 1.0 / fps);
    }
}

// Without a display the capture and the stills renderer draw off screen, on
// a context made without any X server: the same frames as with a window.
TEST(Capture, WithoutADisplayTheCaptureAndTheStillsDrawTheSameFramesOffScreen)
{
    Stage& stage = Captures::get().stage();
    const Stage::Environment noDisplay{{"DISPLAY", std::nullopt}, {"XAUTHORITY", std::nullopt}};
    stage.passArguments({"--size", "320x240", "--fps", std::to_string(fps), "--to", "0.25", "../out/headless.mp4"});
    const RunResult run = stage.run(noDisplay, 300s);
    ASSERT_FALSE(run.timedOut || run.crashed) << describe(run);
    ASSERT_EQ(run.exitCode, 0) << describe(run);
    const DecodedMedia headless = decodeMedia(stage.root() / "out" / "headless.mp4");
    ASSERT_EQ(headless.error, "");
    EXPECT_EQ(headless.width, 320);
    EXPECT_EQ(headless.height, 240);
    ASSERT_EQ(static_cast<long>(headless.frames.size()),
              static_cast<long>(std::ceil(0.25 * static_cast<double>(expectedFrames()))));

    const Picture still = Captures::get().still(0.2, true);
    ASSERT_EQ(still.width, 320) << "no still drawn off screen";
    double brightness = 0.0;
    for (const unsigned char value : still.rgb) {
        brightness += value;
    }
    EXPECT_GT(brightness / static_cast<double>(still.rgb.size()), 20.0) << "a black still";

    if (!haveDisplay()) {
        return;  // nothing drawn in a window to compare with
    }
    const DecodedMedia& whole = Captures::get().whole();
    ASSERT_GE(whole.frames.size(), headless.frames.size());
    for (std::size_t i = 0; i < headless.frames.size(); ++i) {
        EXPECT_LT(meanDifference(headless.frames[i], whole.frames[i]), 4.0) << "frame " << i;
    }
    EXPECT_LT(meanDifference(still, Captures::get().still(0.2)), 1.0);
}

// --join puts the three parts by number back together without re-encoding:
// the whole capture's frames at the whole capture's times, with the song.
TEST(Capture, JoinedByTheCaptureThePartsAreTheWhole)
{
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    }
    Captures::get().joinedThirds();  // makes out/thirds-1.mp4 to out/thirds-3.mp4
    Stage& stage = Captures::get().stage();
    const RunResult run = capture(
        stage, {"--join", "../out/joined.mp4", "../out/thirds-1.mp4", "../out/thirds-2.mp4", "../out/thirds-3.mp4"});
    ASSERT_EQ(run.exitCode, 0) << describe(run);
    const DecodedMedia& whole = Captures::get().whole();
    const DecodedMedia joined = decodeMedia(stage.root() / "out" / "joined.mp4");
    ASSERT_EQ(joined.error, "");
    ASSERT_EQ(joined.frames.size(), whole.frames.size());
    for (std::size_t i = 0; i < whole.frames.size(); ++i) {
        EXPECT_LT(meanDifference(joined.frames[i], whole.frames[i]), 4.0) << "frame " << i;
        EXPECT_NEAR(joined.frameSeconds[i], whole.frameSeconds[i], 0.002) << "frame " << i;
    }
    EXPECT_NEAR(joined.audioSeconds, songSeconds(), 1.0 / fps);
}

// Parts that do not make one video are refused with one line, and no output
// file appears.
TEST(Capture, TheJoinRefusesPartsThatDoNotFit)
{
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    }
    Captures::get().joinedThirds();
    Stage& stage = Captures::get().stage();
    for (const auto& [arguments, name] :
         {std::pair{std::vector<std::string>{"--size", "160x120", "--fps", std::to_string(fps), "--part", "2/3"},
                    "small.mp4"},
          std::pair{std::vector<std::string>{"--size", "320x240", "--fps", "10", "--part", "2/3"}, "slow.mp4"}}) {
        std::vector<std::string> withOutput = arguments;
        withOutput.push_back("../out/" + std::string(name));
        ASSERT_EQ(capture(stage, withOutput).exitCode, 0);
    }
    const fs::path pipe = stage.root() / "out" / "pipe.mp4";
    if (!fs::exists(fs::symlink_status(pipe))) {
        ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    }
    const struct {
        const char* name;
        std::vector<std::string> parts;
        const char* says;
    } cases[] = {
        {"another size", {"thirds-1.mp4", "small.mp4", "thirds-3.mp4"}, "parts of one capture only"},
        {"another rate", {"thirds-1.mp4", "slow.mp4", "thirds-3.mp4"}, "parts of one capture only"},
        {"a missing part", {"thirds-1.mp4", "no-such-part.mp4"}, "cannot read the part"},
        {"a gap", {"thirds-1.mp4", "thirds-3.mp4"}, "are missing between"},
        {"an overlap", {"thirds-1.mp4", "thirds-2.mp4", "thirds-2.mp4"}, "overlap"},
        {"out of order", {"thirds-2.mp4", "thirds-1.mp4", "thirds-3.mp4"}, "the parts are out of order"},
        {"a pipe nobody writes to", {"thirds-1.mp4", "pipe.mp4"}, "cannot read the part ../out/pipe.mp4: a pipe"},
        {"not a capture", {"thirds-1.mp4", "../assets/Gumdrop-Ravik.mp3"}, "not a part of a velmora-capture video"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"--join", "../out/refused.mp4"};
        for (const std::string& part : c.parts) {
            arguments.push_back("../out/" + part);
        }
        const RunResult run = capture(stage, arguments);
        EXPECT_EQ(run.exitCode, 1) << describe(run);
        EXPECT_EQ(run.outLines().size(), 0u) << describe(run);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << describe(run);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << describe(run);
        EXPECT_FALSE(fs::exists(stage.root() / "out" / "refused.mp4"));
    }
}

// What a farm relies on before it counts a part as done: a whole part is
// named with its frames, and a part cut short in its transfer, or a file that
// is no part, is refused with one line.
TEST(Capture, TheCheckPassesWholePartsOnly)
{
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    }
    Captures::get().joinedThirds();
    Stage& stage = Captures::get().stage();
    const RunResult whole = capture(stage, {"--check", "../out/thirds-1.mp4", "../out/thirds-2.mp4"});
    EXPECT_EQ(whole.exitCode, 0) << describe(whole);
    const std::vector<std::string> lines = whole.outLines();
    ASSERT_EQ(lines.size(), 2u) << describe(whole);
    const long total = expectedFrames();
    const long third = (total + 2) / 3;
    EXPECT_EQ(lines[0], "../out/thirds-1.mp4: frames 0 to " + std::to_string(third - 1) + " of " +
                            std::to_string(total) + ", 320x240 at " + std::to_string(fps) + " frames/s, complete");
    EXPECT_NE(lines[1].find(": frames " + std::to_string(third) + " to "), std::string::npos) << lines[1];

    const fs::path part = stage.root() / "out" / "thirds-2.mp4";
    const auto size = fs::file_size(part);
    for (const auto& [name, keep] : {std::pair{"cut.mp4", size / 2}, std::pair{"cut-end.mp4", size - 64}}) {
        SCOPED_TRACE(name);
        fs::copy_file(part, stage.root() / "out" / name, fs::copy_options::overwrite_existing);
        fs::resize_file(stage.root() / "out" / name, keep);
        const RunResult cut = capture(stage, {"--check", "../out/" + std::string(name)});
        EXPECT_EQ(cut.exitCode, 1) << describe(cut);
        EXPECT_EQ(cut.outLines().size(), 0u) << describe(cut);
        EXPECT_EQ(std::count(cut.err.begin(), cut.err.end(), '\n'), 1) << describe(cut);
    }
    const RunResult song = capture(stage, {"--check", "../assets/Gumdrop-Ravik.mp3"});
    EXPECT_EQ(song.exitCode, 1) << describe(song);
    EXPECT_NE(song.err.find("not a part of a velmora-capture video"), std::string::npos) << describe(song);
}

// Started from anywhere (the repository's root, say, where the README's
// build/bin/... paths lead), both tools find their stage beside their bin/,
// say no word about sound, and write where they were told.
TEST(Capture, BothToolsRunFromAnyFolderWithoutASoundLine)
{
    const fs::path stillsProgram = fs::path(VELMORA_STAGE_DIR) / "bin" / "velmora-stills";
    for (const auto& [program, arguments] :
         {std::pair{captureProgram, std::vector<std::string>{"--size", "160x120", "--fps", "2", "--to", "0.25"}},
          std::pair{stillsProgram, std::vector<std::string>{"--size", "160x120"}}}) {
        SCOPED_TRACE(program.filename().string());
        Stage stage(stageSource, shortSong, program);
        const fs::path output = stage.root() / "out" / "made";
        fs::create_directories(output.parent_path());
        std::vector<std::string> withOutput = arguments;
        withOutput.push_back(program == captureProgram ? output.string() + ".mp4" : output.string());
        if (program != captureProgram) {
            withOutput.push_back("0.5");
        }
        stage.startIn("/");
        const RunResult run = capture(stage, withOutput);
        EXPECT_EQ(run.exitCode, 0) << describe(run);
        EXPECT_EQ((run.out + run.err).find("Sound is off"), std::string::npos) << describe(run);
        EXPECT_EQ((run.out + run.err).find("ALSA"), std::string::npos) << describe(run);
        EXPECT_FALSE(folderIsEmpty(output.parent_path()));
    }
}

// --help (or -h) anywhere: the usage and every option, on standard output,
// exit 0, nothing drawn.
TEST(Capture, HelpNamesEveryOptionOfBothTools)
{
    const fs::path stillsProgram = fs::path(VELMORA_STAGE_DIR) / "bin" / "velmora-stills";
    const std::vector<std::string> captureOptions = {"--size",      "--fps",  "--from",  "--to",  "--part",
                                                     "--overwrite", "--join", "--check", "--help"};
    const std::vector<std::string> stillsOptions = {"--size", "--sheet", "--flight-sheet", "--overwrite", "--help"};
    for (const auto& [program, arguments, options] :
         {std::tuple{captureProgram, std::vector<std::string>{"--help"}, captureOptions},
          std::tuple{captureProgram, std::vector<std::string>{"--size", "64x48", "-h", "out.mp4"}, captureOptions},
          std::tuple{stillsProgram, std::vector<std::string>{"-h"}, stillsOptions},
          std::tuple{stillsProgram, std::vector<std::string>{"out", "0.5", "--help"}, stillsOptions}}) {
        SCOPED_TRACE(program.filename().string() + " " + arguments.front());
        Stage stage(stageSource, shortSong, program);
        const RunResult run = capture(stage, arguments);
        EXPECT_EQ(run.exitCode, 0) << describe(run);
        EXPECT_EQ(run.err, "") << describe(run);
        EXPECT_TRUE(run.out.rfind(program.filename().string() + ": ", 0) == 0 || run.out.rfind("usage: ", 0) == 0)
            << run.out;
        for (const std::string& option : options) {
            EXPECT_NE(run.out.find("  " + option), std::string::npos) << option << " in\n" << run.out;
        }
        EXPECT_FALSE(fs::exists(stage.root() / "bin" / "out.mp4"));
        EXPECT_FALSE(fs::exists(stage.root() / "bin" / "out"));
    }
}

TEST(Capture, AnInterruptedCaptureLeavesNoFile)
{
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    }
    Stage stage(stageSource, shortSong, captureProgram);
    fs::create_directories(stage.root() / "out");
    stage.passArguments({"../out/video.mp4"});
    const RunResult run = stage.run({}, 120s, 4000ms, [](int pid) { kill(pid, SIGINT); });
    ASSERT_FALSE(run.timedOut || run.crashed) << describe(run);
    EXPECT_NE(run.exitCode, 0) << describe(run);
    EXPECT_TRUE(folderIsEmpty(stage.root() / "out"));
}

struct BadInput {
    const char* name;
    std::vector<std::string> arguments;
    std::string message;  // what the one line on standard error says
};

class CaptureRefuses : public ::testing::TestWithParam<BadInput> {};

TEST_P(CaptureRefuses, WithOneLineBeforeRendering)
{
    const BadInput& c = GetParam();
    Stage stage(stageSource, shortSong, captureProgram);
    fs::create_directories(stage.root() / "out");
    fs::create_directories(stage.root() / "out" / "folder.mp4");
    stage.passArguments(c.arguments);
    // SDL's dummy driver: ALSA's own complaints about a missing sound card
    // would go to standard error too.
    const RunResult run = stage.run({{"SDL_AUDIODRIVER", "dummy"}}, 60s);
    ASSERT_FALSE(run.timedOut || run.crashed) << describe(run);
    EXPECT_NE(run.exitCode, 0) << describe(run);
    std::vector<std::string> lines;
    std::istringstream err(run.err);
    for (std::string line; std::getline(err, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 1u) << describe(run);
    EXPECT_NE(lines[0].find(c.message), std::string::npos) << describe(run);
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(stage.root() / "out")) {
        if (entry.path().filename() != "folder.mp4") {
            left.push_back(entry.path());
        }
    }
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_LT(run.seconds, 20.0) << "refused before rendering";
}

const std::string out = "../out/video.mp4";
const BadInput badInputs[] = {
    {"UnknownOption", {"--quality", "9", out}, "unknown option --quality"},
    {"NoOutput", {"--fps", "30"}, "no output file"},
    {"TwoOutputs", {out, "../out/other.mp4"}, "more than one output"},
    {"MissingValue", {out, "--size"}, "--size needs a value"},
    {"SizeNotWxH", {"--size", "big", out}, "not a usable window size"},
    {"SizeZero", {"--size", "0x240", out}, "not a usable window size"},
    {"SizeTooLarge", {"--size", "100000x240", out}, "not a usable window size"},
    {"SizeOdd", {"--size", "321x240", out}, "even"},
    {"FpsZero", {"--fps", "0", out}, "from 1 to 240"},
    {"FpsTooHigh", {"--fps", "241", out}, "from 1 to 240"},
    {"FpsNotANumber", {"--fps", "30fps", out}, "from 1 to 240"},
    {"FromBelowZero", {"--from", "-0.1", out}, "from 0 to 1"},
    {"ToAboveOne", {"--to", "1.5", out}, "from 0 to 1"},
    {"FromAfterTo", {"--from", "0.6", "--to", "0.4", out}, "empty"},
    {"EmptyRange", {"--from", "0.5", "--to", "0.5", out}, "empty"},
    {"RangeWithoutAFrame", {"--fps", "1", "--from", "0.51", "--to", "0.52", out}, "holds no frame"},
    {"FolderMissing", {"../no-such-folder/video.mp4"}, "cannot write"},
    {"OutputIsAFolder", {"../out/folder.mp4"}, "cannot write"},
};
INSTANTIATE_TEST_SUITE_P(, CaptureRefuses, ::testing::ValuesIn(badInputs), testing::CaseName{});

}  // namespace
}  // namespace velmora
