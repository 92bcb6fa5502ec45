// The real program, run from a copied stage with the short test song: exit codes
// and console lines of a normal end and of every start-up failure.
#include "CaseName.h"
#include "StageRunner.h"
#include "camera/FlightPaths.h"
#include "common/Similarity.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace velmora {
namespace {

using testing::PrintTo;

using namespace std::chrono_literals;
using testing::haveDisplay;
using testing::RunResult;
using testing::Stage;

const std::filesystem::path stageSource = VELMORA_STAGE_DIR;
const std::filesystem::path shortSong = VELMORA_TEST_SONG;
constexpr double shortSongSeconds = 4.0;
// With --progress, said when the song is over, before the window closes.
const std::string showEnd = "The song is over: the show ends";
// With --progress, said as the short song starts.
const std::string lasts = "The show lasts 0:04, the song's length";

// The sound layer's one line when no audio device can be opened (as on CI
// machines). It may or may not appear, depending on the machine.
bool isSoundOffLine(const std::string& line)
{
    return line.rfind("Sound is off", 0) == 0;
}

// Every run that draws names its renderer and quality, and on a software
// rasterizer at full quality says what plays smoothly; a start whose programs
// take more than a second to prepare (a busy machine) says so, and in `auto`
// (the default) the governor says each change of quality.
bool isRendererNotice(const std::string& line)
{
    return line.rfind("Rendering with ", 0) == 0 || line.rfind("The frames are drawn in software", 0) == 0 ||
           line == "Preparing the shaders…" ||
           (line.rfind("Quality ", 0) == 0 && line.find(" (was ") != std::string::npos);
}

std::vector<std::string> linesWithoutSoundNotice(const RunResult& run)
{
    std::vector<std::string> lines;
    for (const std::string& line : run.outLines()) {
        if (!isSoundOffLine(line) && !isRendererNotice(line)) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::string describe(const RunResult& run)
{
    return "exit " + std::to_string(run.exitCode) + " after " + std::to_string(run.seconds) + " s\n--- stdout ---\n" +
           run.out + "--- stderr ---\n" + run.err;
}

enum class Song { Short, Missing, Empty, Garbage, Directory };

struct RunCase {
    const char* name;
    std::optional<std::string> settings;  // nullopt: no settings file at all
    Song song;
    Stage::Environment environment;
    bool needsDisplay;
    int exitCode;                    // as the shell sees it
    std::vector<std::string> lines;  // stdout, apart from the sound notice
    bool playsWholeSong;
    std::vector<std::string> removedAssets = {};  // deleted from the stage before the run
    const char* startIn = "bin";                  // the working folder, from the stage's root
    unsigned long long addressSpace = 0;          // the most the run may map, in bytes (0: no limit)
};

class ProgramRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(ProgramRuns, EndsWithItsCodeAndLines)
{
    const RunCase& c = GetParam();
    if (c.needsDisplay && !haveDisplay()) {
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    }
    Stage stage(stageSource, c.song == Song::Short ? std::optional(shortSong) : std::nullopt);
    const auto song = stage.asset("Gumdrop-Ravik.mp3");
    switch (c.song) {
    case Song::Empty: std::ofstream(song).flush(); break;
    case Song::Garbage: {
        std::ofstream out(song, std::ios::binary);
        for (int i = 0; i < 50000; ++i) {
            out.put(static_cast<char>((i * 7919 + 13) % 251));
        }
        break;
    }
    case Song::Directory: std::filesystem::create_directories(song); break;
    default: break;
    }
    for (const std::string& removed : c.removedAssets) {
        ASSERT_TRUE(std::filesystem::remove(stage.asset(removed))) << removed;
    }
    if (c.settings) {
        std::ofstream(stage.asset("settings.ini")) << *c.settings;
    } else {
        std::filesystem::remove(stage.asset("settings.ini"));
    }

    stage.startIn(c.startIn);
    stage.limitAddressSpace(c.addressSpace);
    // Mesa names every GL error a run makes.
    Stage::Environment environment = c.environment;
    environment.emplace("MESA_DEBUG", "1");
    const RunResult run = stage.run(environment, 60s);
    ASSERT_FALSE(run.timedOut) << describe(run);
    ASSERT_FALSE(run.crashed) << describe(run);
    EXPECT_EQ(run.exitCode, c.exitCode) << describe(run);
    // "STAGE" stands for the stage's own folder.
    std::vector<std::string> expectedLines = c.lines;
    for (std::string& line : expectedLines) {
        if (const auto at = line.find("STAGE"); at != std::string::npos) {
            line.replace(at, 5, std::filesystem::canonical(stage.root()).string());
        }
    }
    std::vector<std::string> lines = linesWithoutSoundNotice(run);
    for (std::size_t i = 0; i < std::min(lines.size(), expectedLines.size()); ++i) {
        const std::string& expected = expectedLines[i];
        if (!expected.empty() && expected.back() == '*' &&
            lines[i].rfind(expected.substr(0, expected.size() - 1), 0) == 0) {
            lines[i] = expected;
        }
    }
    EXPECT_EQ(lines, expectedLines) << describe(run);
    // Without a sound card the sound layer's one line is all: none of ALSA's own.
    EXPECT_EQ(run.err.find("ALSA lib"), std::string::npos) << describe(run);
    if (c.exitCode == 0) {
        EXPECT_EQ((run.out + run.err).find("Mesa: User error"), std::string::npos) << describe(run);
    }
    if (c.playsWholeSong) {
        // It ends by itself: a run still going at the time limit has failed
        // above. How long its start takes is the machine's (a full-screen
        // start beside other tests takes many seconds), not the program's.
        EXPECT_GE(run.seconds, shortSongSeconds) << "the run lasts as long as the song";
    } else {
        // Not a timing: a start that fails inside the driver (the frame
        // targets past the memory) takes seconds on a loaded machine. A
        // thread left running would keep the process alive to the timeout.
        EXPECT_LT(run.seconds, 40.0) << "a failed start ends by itself, no thread left running";
    }
}

const std::string defaults = "[window]\n";
const std::string songFailure = "Failed to play the song '../assets/Gumdrop-Ravik.mp3'";

const RunCase runCases[] = {
    {"NormalEnd", defaults, Song::Short, {}, true, 0, {}, true},
    {"EmptySettingsFile", "", Song::Short, {}, true, 0, {}, true},
    {"ValueRules",
     "[Window]\nWidth=800\nheight=0x258\nfullscreen=maybe\n[camera]\nmode=Auto\n",
     Song::Short,
     {},
     true,
     0,
     {"WARNING: fullscreen in [window] is 'maybe', which cannot be read; the default, false, is used"},
     true},
    {"AutomaticCamera", "[camera]\nmode=auto\n", Song::Short, {}, true, 0, {}, true},
    {"FullScreen", "[window]\nfullscreen=Yes\nwidth=800\nheight=600\n", Song::Short, {}, true, 0, {}, true},
    {"MusicMuted", "[music]\ntheme=off\n", Song::Short, {}, true, 0, {}, true},
    {"MissingSettingsFile",
     std::nullopt,
     Song::Short,
     {},
     false,
     255,
     {"WARNING: ../assets/settings.ini not found! Using defaults instead.", "Failed to load 'settings.ini'",
      "(looked for at STAGE/assets/settings.ini: the stage's assets/, beside the program's bin/)"},
     false},
    {"NoDisplay",
     defaults,
     Song::Short,
     {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}},
     false,
     255,
     {"Failed to create GLFW window", "GLFW: X11: The DISPLAY environment variable is missing",
      "There is no display (DISPLAY is not set): run it under Xvfb (xvfb-run -a ./velmora), or start it with "
      "./run.sh, which does"},
     false},
    // A display named but not there (its X server stopped, a typo).
    {"DisplayNotThere",
     defaults,
     Song::Short,
     {{"DISPLAY", ":199"}, {"WAYLAND_DISPLAY", std::nullopt}},
     false,
     255,
     {"Failed to create GLFW window", "GLFW: X11: Failed to open display :199",
      "The display :199 cannot be opened (no X server answers there): start one (Xvfb :199 &) or use ./run.sh; the "
      "off-line tools draw off screen with DISPLAY unset"},
     false},
    // The driver's version ends in its own build ("Mesa 22.3.6"): a line
    // ending in "*" is matched up to it.
    {"OpenGlOlderThanNeeded",
     defaults,
     Song::Short,
     {{"MESA_GL_VERSION_OVERRIDE", "3.3"}},
     true,
     255,
     {"Failed to create GLFW window", "GLFW: GLX: Failed to create context: GLXBadFBConfig",
      "Velmora needs OpenGL 4.4 core; this driver gives OpenGL 3.3 *"},
     false},
    {"MissingSong", defaults, Song::Missing, {}, true, 255, {songFailure}, false},
    {"EmptySong", defaults, Song::Empty, {}, true, 255, {songFailure}, false},
    {"GarbageSong", defaults, Song::Garbage, {}, true, 255, {songFailure}, false},
    {"SongPathIsAFolder", defaults, Song::Directory, {}, true, 255, {songFailure}, false},
    // Missing assets are reported and the run goes on to the end.
    {"MissingSkyFace",
     defaults,
     Song::Short,
     {},
     true,
     0,
     {"Skybox texture failed to load: ../assets/Skybox/Nebula/nebula_top3.png"},
     true,
     {"Skybox/Nebula/nebula_top3.png"}},
    {"MissingCreditsImage",
     defaults,
     Song::Short,
     {},
     true,
     0,
     {"Texture failed to load at path: credit_.png"},
     true,
     {"textures/credit_.png"}},
    {"MissingForceFieldModel",
     defaults,
     Song::Short,
     {},
     true,
     0,
     {"ERROR::ASSIMP:: Unable to open file \"../assets/Forcefield/forcefield.obj\"."},
     true,
     {"Forcefield/forcefield.obj"}},
    {"MissingVoidModel",
     defaults,
     Song::Short,
     {},
     true,
     0,
     {"ERROR::ASSIMP:: Unable to open file \"../assets/Void/void.obj\"."},
     true,
     {"Void/void.obj"}},
    // Every frame target is at least a pixel wide: the narrowest window plays.
    {"OnePixelWideWindow", "[window]\nwidth=1\nheight=120\n", Song::Short, {}, true, 0, {}, true},
    // The stage is found beside the program, whatever the working folder.
    {"StartedFromAnotherFolder", defaults, Song::Short, {}, true, 0, {}, true, {}, "/"},
    // Frame targets the memory cannot hold end the run with one line, not a
    // black show.
    {"FrameTargetsPastTheMemory",
     "[window]\nwidth=16000\nheight=16000\n",
     Song::Short,
     {},
     true,
     255,
     {"Failed to create the frame target 'glow' of 16000 x 16000 pixels"},
     false,
     {},
     "bin",
     3ULL << 30},
};
INSTANTIATE_TEST_SUITE_P(, ProgramRuns, ::testing::ValuesIn(runCases), testing::CaseName{});

// Full screen on monitors of other sizes than the test display's: the window
// is the whole screen, and the picture reaches every edge of it (a window of
// another size would be cut, or leave the screen's far side undrawn).
class FullScreenOn : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(FullScreenOn, TheWholeScreenShowsTheWholePicture)
{
    const auto [width, height] = GetParam();
    testing::VirtualScreen screen(width, height);
    if (screen.display().empty()) {
        GTEST_SKIP() << "Xvfb could not be started";
    }
    // The 30 s song, ended by Escape once the screen is taken: a slow start
    // on a loaded machine cannot end the show before the screenshot.
    Stage stage(stageSource, std::filesystem::path(VELMORA_REAL_TIME_SONG));
    std::ofstream(stage.asset("settings.ini")) << "[window]\nfullscreen=true\n[camera]\nmode=auto\n";
    const std::filesystem::path shot = stage.root() / "screen.png";
    const std::filesystem::path window = stage.root() / "window.txt";
    const std::string display = screen.display();
    const RunResult run = stage.run({{"DISPLAY", display}, {"MESA_DEBUG", "1"}}, 60s, 2500ms, [&](int /*pid*/) {
        // (The title says where the show is after its first name: found by its
        // start.) The screen is black until the first frame, which may take
        // seconds on a busy machine: the middle of the screen shows it.
        const std::string firstFrame = "for i in $(seq 60); do import -display " + display +
                                       " -window root -gravity center -crop 50%x50%+0+0 -format '%[fx:mean>0.02]' "
                                       "info: | grep -q 1 && break; sleep 0.5; done";
        const std::string command =
            "timeout 20 xdotool search --sync --onlyvisible --name '^Velmora' >/dev/null && " + firstFrame +
            " && sleep 1 && timeout 10 xwininfo -display " + display +
            " -id \"$(xdotool search --onlyvisible --name '^Velmora' | head -1)\" > '" + window.string() +
            "' && import -display " + display + " -window root '" + shot.string() +
            "'; xdotool search --onlyvisible --name '^Velmora' windowfocus --sync %1 key Escape";
        EXPECT_EQ(std::system(("export DISPLAY=" + display + "; " + command).c_str()), 0);
    });
    ASSERT_FALSE(run.timedOut || run.crashed) << describe(run);
    EXPECT_EQ(run.exitCode, 0) << describe(run);
    EXPECT_EQ((run.out + run.err).find("Mesa: User error"), std::string::npos) << describe(run);

    std::ifstream info(window);
    const std::string geometry((std::istreambuf_iterator<char>(info)), std::istreambuf_iterator<char>());
    for (const std::string& line : {std::string("Absolute upper-left X:  0"), std::string("Absolute upper-left Y:  0"),
                                    "Width: " + std::to_string(width), "Height: " + std::to_string(height)}) {
        EXPECT_NE(geometry.find(line), std::string::npos) << line << " in\n" << geometry;
    }

    int shotWidth = 0;
    int shotHeight = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &shotWidth, &shotHeight, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no screenshot";
    ASSERT_EQ(shotWidth, width);
    ASSERT_EQ(shotHeight, height);
    // Each edge band of the screen, 8 pixels deep, is drawn: not black.
    const auto bandMean = [&](int x0, int y0, int x1, int y1) {
        double sum = 0.0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = pixels + 3 * (static_cast<std::size_t>(y) * width + x);
                sum += p[0] + p[1] + p[2];
            }
        }
        return sum / (3.0 * (x1 - x0) * (y1 - y0));
    };
    EXPECT_GT(bandMean(0, 0, width, 8), 10.0) << "top edge";
    EXPECT_GT(bandMean(0, height - 8, width, height), 10.0) << "bottom edge";
    EXPECT_GT(bandMean(0, 0, 8, height), 10.0) << "left edge";
    EXPECT_GT(bandMean(width - 8, 0, width, height), 10.0) << "right edge";
    stbi_image_free(pixels);
}

INSTANTIATE_TEST_SUITE_P(, FullScreenOn, ::testing::Values(std::pair{1920, 1080}, std::pair{1280, 720}),
                         [](const auto& screen) {
                             return std::to_string(screen.param.first) + "x" + std::to_string(screen.param.second);
                         });

// `quality = auto` on a software rasterizer: the governor leaves full quality
// (this machine cannot draw it 30 times a second), says so in a line, and the
// show still ends with its song.
TEST(AutomaticQuality, LeavesFullQualityOnASlowMachineAndEndsWithTheSong)
{
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    }
    const std::filesystem::path realTimeSong = VELMORA_REAL_TIME_SONG;
    constexpr double realTimeSongSeconds = 30.0;
    Stage stage(stageSource, realTimeSong);
    std::ofstream(stage.asset("settings.ini")) << "[camera]\nmode=auto\n[render]\nquality=auto\n";
    // The governor's first choice is said just before the song starts: the
    // show's length is measured from there, whatever its start cost.
    stage.timeLine("Quality ");
    const RunResult run = stage.run({{"MESA_DEBUG", "1"}}, 120s);
    ASSERT_FALSE(run.timedOut || run.crashed) << describe(run);
    EXPECT_EQ(run.exitCode, 0) << describe(run);
    EXPECT_GE(run.seconds, realTimeSongSeconds) << describe(run);
    ASSERT_TRUE(run.lineSeconds) << describe(run);
    EXPECT_LT(run.seconds - *run.lineSeconds, realTimeSongSeconds + 20.0) << describe(run);
    EXPECT_EQ((run.out + run.err).find("Mesa: User error"), std::string::npos) << describe(run);
    const std::vector<std::string> lines = run.outLines();
    const std::string atAuto = " at quality auto";
    bool named = false;
    bool leftFull = false;
    for (const std::string& line : lines) {
        named = named || (line.rfind("Rendering with ", 0) == 0 && line.size() > atAuto.size() &&
                          line.compare(line.size() - atAuto.size(), atAuto.size(), atAuto) == 0);
        leftFull = leftFull || (line.rfind("Quality ", 0) == 0 && line.find("(was full)") != std::string::npos);
    }
    EXPECT_TRUE(named) << describe(run);
    EXPECT_TRUE(leftFull) << describe(run);
}

TEST(ProgramWithoutAudioDevice, PlaysSilentlyToTheEndAndSaysSo)
{
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    }
    Stage stage(stageSource, shortSong);
    // ALSA with no sound card cannot open a device; neither can a made-up driver.
    for (const char* driver : {"alsa", "no-such-driver"}) {
        const RunResult run = stage.run({{"SDL_AUDIODRIVER", driver}}, 60s);
        ASSERT_FALSE(run.timedOut || run.crashed) << describe(run);
        EXPECT_EQ(run.exitCode, 0) << describe(run);
        std::vector<std::string> lines;
        for (const std::string& line : run.outLines()) {
            if (!isRendererNotice(line)) {
                lines.push_back(line);
            }
        }
        ASSERT_EQ(lines.size(), 1u) << describe(run);
        EXPECT_TRUE(isSoundOffLine(lines[0])) << describe(run);
        EXPECT_GE(run.seconds, shortSongSeconds);
    }
}

void pressEscape(int pid)
{
    // XTEST key events go to the focused window: this run's own window is
    // found by its process (other programs may have windows on the same
    // screen), waited for until it is mapped, and given the focus.
    const std::string command = "timeout 20 xdotool search --sync --onlyvisible --pid " + std::to_string(pid) +
                                " --name '^Velmora' windowfocus --sync %1 key Escape";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << "xdotool could not find the window or press Escape";
}

TEST(ProgramEscape, EndsTheRunEarlyWithZero)
{
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    }
    // The full song: Escape must end the run long before the song would.
    Stage stage(stageSource, stageSource / "assets" / "Gumdrop-Ravik.mp3");
    const RunResult run = stage.run({}, 60s, 1500ms, pressEscape);
    ASSERT_FALSE(run.timedOut || run.crashed) << describe(run);
    EXPECT_EQ(run.exitCode, 0) << describe(run);
    EXPECT_EQ(linesWithoutSoundNotice(run), std::vector<std::string>{}) << describe(run);
    EXPECT_LT(run.seconds, 30.0);
}

// Ctrl-C and SIGTERM end the show as soon as it plays, with the exit code a
// shell gives a program stopped by them; the full song, so a signal that is
// let through to the song's end shows as exit 0.
struct StopCase {
    const char* name;
    int signal;
    int exitCode;
};

class StopSignal : public ::testing::TestWithParam<StopCase> {};

// Started with --paused, the show holds its first frame: it says where it
// holds, and it is still there, song and all, well past the song's length
// (a stop signal ends it).
TEST(StartPaused, HoldsTheFirstFrameUntilPlayed)
{
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    }
    Stage stage(stageSource, shortSong);
    std::ofstream(stage.asset("settings.ini")) << "[window]\nwidth=320\nheight=240\n";
    stage.passArguments({"--at", "0.5", "--paused", "--progress"});
    stage.timeLine("Paused at ");
    // Stopped once it said it holds and 15 s after it began: the 2 s left of
    // the song would have ended it by then, start-up and all, on any machine
    // the other tests pass on.
    const RunResult run = stage.run({}, 60s, 15s, [](int pid) { kill(pid, SIGTERM); });
    ASSERT_FALSE(run.timedOut || run.crashed) << describe(run);
    EXPECT_EQ(run.exitCode, 143) << describe(run);
    const std::vector<std::string> lines = linesWithoutSoundNotice(run);
    EXPECT_EQ(lines, (std::vector<std::string>{"Starting at 0:02 of 0:04", lasts, "Paused at 0:02"})) << describe(run);
}

TEST_P(StopSignal, EndsTheShowWithItsExitCode)
{
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    }
    const StopCase& c = GetParam();
    Stage stage(stageSource, stageSource / "assets" / "Gumdrop-Ravik.mp3");
    stage.passArguments({"--progress"});
    stage.timeLine("The show lasts ");  // the song has started: the frame loop runs
    const RunResult run = stage.run({}, 60s, {}, [&](int pid) { kill(pid, c.signal); });
    ASSERT_TRUE(run.lineSeconds.has_value()) << describe(run);
    ASSERT_FALSE(run.timedOut || run.crashed) << describe(run);
    EXPECT_EQ(run.exitCode, c.exitCode) << describe(run);
    EXPECT_LT(run.seconds - *run.lineSeconds, 30.0) << describe(run);
}

INSTANTIATE_TEST_SUITE_P(Demo, StopSignal,
                         ::testing::Values(StopCase{"CtrlC", SIGINT, 130}, StopCase{"Sigterm", SIGTERM, 143}),
                         testing::CaseName{});

// Every line a run printed on either stream, apart from the sound notice.
std::vector<std::string> allLines(const RunResult& run)
{
    std::vector<std::string> lines = linesWithoutSoundNotice(run);
    std::istringstream err(run.err);
    for (std::string line; std::getline(err, line);) {
        if (!isSoundOffLine(line) && line.rfind("ALSA lib ", 0) != 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// A start the program cannot make is refused with one line naming it and a
// failure exit, before any window opens (no display is needed to say so).
TEST(StartArguments, ABadOneIsRefusedWithOneLineBeforeAnythingOpens)
{
    const struct {
        std::vector<std::string> arguments;
        std::string named;  // the line names this
    } cases[] = {
        {{"--at", "1.5"}, "1.5"},
        {{"--at", "nan"}, "nan"},
        {{"--at", "-0.25"}, "-0.25"},
        {{"--at", "2:60"}, "2:60"},
        {{"--at", "0.5x"}, "0.5x"},
        {{"--at", "0:09"}, "0:09"},  // past the end of the 4 s song
        {{"--shot", "17"}, "17"},
        {{"--shot", "-1"}, "-1"},
        {{"--shot", "two"}, "two"},
        {{"--at", "0.5", "--shot", "3"}, "--shot"},
        {{"--shot", "1.5"}, "1.5 is not a shot: a whole number from 0 to 16"},
        {{"--at"}, "--at"},
        {{"--from", "0.5"}, "--from"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments) {
            shown += argument + " ";
        }
        SCOPED_TRACE(shown);
        Stage stage(stageSource, shortSong);
        stage.passArguments(c.arguments);
        const RunResult run = stage.run({{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}, 30s);
        ASSERT_FALSE(run.timedOut || run.crashed) << describe(run);
        EXPECT_NE(run.exitCode, 0) << describe(run);
        const std::vector<std::string> lines = allLines(run);
        ASSERT_EQ(lines.size(), 1u) << describe(run);
        EXPECT_NE(lines.front().find(c.named), std::string::npos) << lines.front();
        EXPECT_LT(run.seconds, 10.0);
    }
}

// Started part-way, the show says where, plays the rest of the song from
// there and ends with it, without a GL error: from the moment it says the song
// starts, the run lasts what is left of the song (the start-up, which a loaded
// machine stretches, is not counted). Last, the real song from its last shot:
// the game replayed over two and a half minutes of song, then the credits.
struct StartCase {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::string> lines;
    double songLeft;  // seconds
    bool realSong = false;
};

class StartPlays : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartPlays, TheRestOfTheSong)
{
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    }
    const StartCase& c = GetParam();
    Stage stage(stageSource, c.realSong ? stageSource / "assets" / "Gumdrop-Ravik.mp3" : shortSong);
    std::ofstream(stage.asset("settings.ini")) << "[window]\nwidth=320\nheight=240\n";
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("--progress");
    stage.passArguments(arguments);
    stage.timeLine("The show lasts ");
    stage.timeEndLine(showEnd);
    const RunResult run = stage.run({{"MESA_DEBUG", "1"}}, 90s);
    ASSERT_FALSE(run.timedOut || run.crashed) << describe(run);
    EXPECT_EQ(run.exitCode, 0) << describe(run);
    std::vector<std::string> lines = linesWithoutSoundNotice(run);
    ASSERT_FALSE(lines.empty()) << describe(run);
    if (c.realSong) {
        EXPECT_EQ(lines.front().rfind("Starting at 2:", 0), 0u) << lines.front();
        lines.erase(lines.begin());
        EXPECT_EQ(lines, (std::vector<std::string>{"The show lasts 3:00, the song's length", showEnd}))
            << describe(run);
    } else {
        EXPECT_EQ(lines, c.lines) << describe(run);
    }
    EXPECT_EQ((run.out + run.err).find("Mesa: User error"), std::string::npos) << describe(run);
    ASSERT_TRUE(run.lineSeconds.has_value() && run.endLineSeconds.has_value()) << describe(run);
    // From the song's start to its end, as the program says them (the
    // teardown after, which a loaded machine stretches, is not counted).
    const double played = *run.endLineSeconds - *run.lineSeconds;
    EXPECT_LT(run.seconds - *run.endLineSeconds, 30.0) << "the program did not end with the show";
    if (c.realSong) {
        EXPECT_LT(played, 60.0) << "the song's start was not played";
        return;
    }
    EXPECT_GE(played, c.songLeft - 0.5) << "ended before the song did";
    // Nearer the rest of the song than the whole of it.
    const double limit =
        c.songLeft == shortSongSeconds ? shortSongSeconds + 2.0 : (c.songLeft + shortSongSeconds) / 2.0 + 0.5;
    EXPECT_LT(played, limit) << "the song's start was not played, or the show did not end with the song";
}

INSTANTIATE_TEST_SUITE_P(
    , StartPlays,
    ::testing::Values(StartCase{"FromTheStart", {}, {lasts, showEnd}, shortSongSeconds},
                      StartCase{"AtAFraction", {"--at", "0.5"}, {"Starting at 0:02 of 0:04", lasts, showEnd}, 2.0},
                      StartCase{"AtATime", {"--at", "0:03"}, {"Starting at 0:03 of 0:04", lasts, showEnd}, 1.0},
                      StartCase{"AtTheLastShotOfTheRealSong", {"--shot", "16"}, {}, 0.0, true}),
    testing::CaseName{});

// The real song in a small window at the lowest quality, started at `at`:
// the stage the key tests drive.
void keyedStage(Stage& stage, const std::string& at)
{
    std::ofstream(stage.asset("settings.ini")) << "[window]\nwidth=320\nheight=240\n[render]\nquality=low\n";
    stage.passArguments({"--at", at});
}

// The xdotool search that finds run `pid`'s window once it is mapped.
std::string windowOf(int pid)
{
    return "xdotool search --sync --onlyvisible --pid " + std::to_string(pid) + " --name '^Velmora'";
}

int sh(const std::string& command)
{
    return std::system(command.c_str());
}

// A scratch folder for one test's screenshots.
std::filesystem::path scratchFolder(const std::string& name)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velmora-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// The mean brightness, 0 to 1, of what `window` (an xdotool search) shows
// now, kept in `file`; -1 if it cannot be taken.
double brightness(const std::string& window, const std::filesystem::path& file)
{
    const std::string mean = file.string() + ".mean";
    if (sh("import -window \"$(" + window + " | head -1)\" " + file.string()) != 0 ||
        sh("convert " + file.string() + " -format '%[fx:mean]' info: > " + mean) != 0) {
        return -1.0;
    }
    double value = -1.0;
    std::ifstream(mean) >> value;
    return value;
}

// Looks until the window is brighter than `than`, for up to 30 s: the first
// frame, and the first after a seek, may take seconds on a busy machine.
double lookUntilBrighter(const std::string& window, const std::filesystem::path& file, double than)
{
    double value = -1.0;
    for (const auto until = std::chrono::steady_clock::now() + 30s;
         value <= than && std::chrono::steady_clock::now() < until;) {
        std::this_thread::sleep_for(500ms);
        value = brightness(window, file);
    }
    return value;
}

// Waits up to 30 s for the run's output to have a line beginning with `line`.
bool waitForLine(const Stage& stage, const std::string& line)
{
    const std::string said = "grep -q '^" + line + "' '" + (stage.root() / "stdout.txt").string() + "'";
    for (const auto until = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < until;) {
        if (sh(said) == 0) {
            return true;
        }
        std::this_thread::sleep_for(200ms);
    }
    return false;
}

// P pauses the show mid-song: the picture holds still and the title says
// so; Escape still ends the run with 0.
TEST(PauseKey, HoldsThePictureStillAndTheTitleSaysSo)
{
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    }
    Stage stage(stageSource, stageSource / "assets" / "Gumdrop-Ravik.mp3");
    keyedStage(stage, "0.3");
    const std::filesystem::path shots = scratchFolder("pause");
    std::string title;
    long differing = -1;
    const auto pauseAndLook = [&](int pid) {
        const std::string window = windowOf(pid);
        ASSERT_EQ(sh("timeout 20 " + window + " windowfocus --sync %1"), 0);
        // The window is black until its first frame.
        ASSERT_GT(lookUntilBrighter(window, shots / "first.png", 0.0), 0.0) << "no frame was drawn";
        ASSERT_EQ(sh(window + " windowfocus --sync %1 key p"), 0);
        ASSERT_TRUE(waitForLine(stage, "Paused at ")) << "the pause was not taken";
        std::this_thread::sleep_for(2s);  // the frame that began before the pause is shown
        const std::string grab = "import -window \"$(" + window + " | head -1)\" ";
        ASSERT_EQ(sh(grab + (shots / "a.png").string()), 0);
        std::this_thread::sleep_for(2s);
        ASSERT_EQ(sh(grab + (shots / "b.png").string()), 0);
        const std::string titleFile = (shots / "title.txt").string();
        sh(window + " getwindowname > " + titleFile);
        std::ifstream titleText(titleFile);
        std::getline(titleText, title);
        const std::string compared = (shots / "compared.txt").string();
        sh("compare -metric AE " + (shots / "a.png").string() + " " + (shots / "b.png").string() + " null: 2> " +
           compared);
        std::ifstream(compared) >> differing;
        sh(window + " windowfocus --sync %1 key Escape");
    };
    const RunResult run = stage.run({}, 90s, 0ms, pauseAndLook);
    std::filesystem::remove_all(shots);
    ASSERT_FALSE(run.timedOut || run.crashed) << describe(run);
    EXPECT_EQ(run.exitCode, 0) << describe(run);
    EXPECT_EQ(differing, 0) << "pixels changed while paused";
    EXPECT_NE(title.find(" · paused · "), std::string::npos) << title;
    const std::vector<std::string> lines = linesWithoutSoundNotice(run);
    ASSERT_EQ(lines.size(), 2u) << describe(run);
    EXPECT_EQ(lines[0], "Starting at 0:54 of 3:00");
    EXPECT_EQ(lines[1].rfind("Paused at 0:5", 0), 0u) << lines[1];
}

// Started paused part-way, P plays the show on from where it holds: it says
// so, and the rest of the song plays to the show's end.
TEST(PauseKey, PressedAgainPlaysOnFromWhereItHeldToTheEnd)
{
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    }
    Stage stage(stageSource, shortSong);
    std::ofstream(stage.asset("settings.ini")) << "[window]\nwidth=320\nheight=240\n";
    stage.passArguments({"--at", "0.5", "--paused", "--progress"});
    stage.timeLine("Paused at ");
    const auto play = [](int pid) {
        const std::string window = windowOf(pid);
        ASSERT_EQ(sh("timeout 20 " + window + " windowfocus --sync %1 key p"), 0);
    };
    const RunResult run = stage.run({}, 60s, 0ms, play);
    ASSERT_FALSE(run.timedOut || run.crashed) << describe(run);
    EXPECT_EQ(run.exitCode, 0) << describe(run);
    EXPECT_EQ(linesWithoutSoundNotice(run), (std::vector<std::string>{"Starting at 0:02 of 0:04", lasts,
                                                                      "Paused at 0:02", "Playing from 0:02", showEnd}))
        << describe(run);
}

// Started at the big drop the show is at night; Home and seven 5 s seeks on
// bring it to the morning of 0:35, with the song going on from there.
TEST(SeekKeys, FromTheNightOfTheDropBackToTheMorning)
{
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    }
    Stage stage(stageSource, stageSource / "assets" / "Gumdrop-Ravik.mp3");
    keyedStage(stage, "0.75");
    const std::filesystem::path shots = scratchFolder("seek");
    double night = -1.0;
    double morning = -1.0;
    const auto seekAndLook = [&](int pid) {
        const std::string window = windowOf(pid);
        ASSERT_EQ(sh("timeout 20 " + window + " windowfocus --sync %1"), 0);
        night = lookUntilBrighter(window, shots / "night.png", 0.0);  // black until the first frame
        ASSERT_EQ(sh(window + " windowfocus --sync %1 key Home Right Right Right Right Right Right Right"), 0);
        // The seeks are taken together, in the frame that says the last of them.
        ASSERT_TRUE(waitForLine(stage, "Seek to 0:35")) << "the seeks were not taken";
        morning = lookUntilBrighter(window, shots / "morning.png", night + 0.15);
        sh(window + " windowfocus --sync %1 key Escape");
    };
    const RunResult run = stage.run({}, 90s, 0ms, seekAndLook);
    std::filesystem::remove_all(shots);
    ASSERT_FALSE(run.timedOut || run.crashed) << describe(run);
    EXPECT_EQ(run.exitCode, 0) << describe(run);
    EXPECT_GT(night, 0.0);
    EXPECT_GT(morning, night + 0.15) << "the night at " << night << ", the morning at " << morning;
    const std::vector<std::string> lines = linesWithoutSoundNotice(run);
    ASSERT_EQ(lines.size(), 9u) << describe(run);
    EXPECT_EQ(lines[1], "Seek to 0:00 (shot 0)");
    EXPECT_EQ(lines[8], "Seek to 0:35 (shot 2)");
}

// A PNG file as an RGB image; an empty 1 x 1 one when it cannot be read.
tools::Image readPicture(const std::filesystem::path& path)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &width, &height, &channels, 3);
    if (data == nullptr) {
        return tools::Image(1, 1);
    }
    tools::Image picture(width, height);
    std::copy(data, data + static_cast<std::ptrdiff_t>(width) * height * 3, picture.at(0, 0));
    stbi_image_free(data);
    return picture;
}

// Waits up to 30 s for what `window` shows to differ from `before` in more
// than a few pixels, and keeps it in `file`: the first picture after a key,
// however long a busy machine takes to draw it.
bool lookUntilChanged(const std::string& window, const std::filesystem::path& before, const std::filesystem::path& file)
{
    const std::string grab = "import -window \"$(" + window + " | head -1)\" " + file.string();
    const std::string counted = file.string() + ".differing";
    for (const auto until = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < until;) {
        long differing = 0;
        if (sh(grab) == 0 &&
            sh("compare -metric AE " + before.string() + " " + file.string() + " null: 2> " + counted) != 2) {
            std::ifstream(counted) >> differing;
        }
        if (differing > 100) {
            return true;
        }
        std::this_thread::sleep_for(200ms);
    }
    return false;
}

// The author's loop on the real song: started part-way and paused, the first
// picture is the still of that moment (a second after the big drop, its
// fountains in the air), and Page Down shows the next shot's first frame as
// its still does, fountains and all.
TEST(AuthorsLoop, TheFirstPictureAndAPagedSeekAreTheStillsOfTheirPositions)
{
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    }
    Stage stage(stageSource, stageSource / "assets" / "Gumdrop-Ravik.mp3");
    // Full quality, as the stills are drawn; paused, its slowness does not matter.
    std::ofstream(stage.asset("settings.ini"))
        << "[window]\nwidth=320\nheight=240\n[camera]\nmode=auto\n[render]\nquality=full\n";
    stage.passArguments({"--at", "0.75", "--paused"});
    stage.timeLine("Paused at ");
    const std::filesystem::path shots = scratchFolder("authors-loop");
    bool paged = false;
    const auto pageDown = [&](int pid) {
        const std::string window = windowOf(pid);
        ASSERT_EQ(sh("timeout 20 " + window + " windowfocus --sync %1"), 0);
        // Paused, the first frame is the one on screen.
        ASSERT_GT(lookUntilBrighter(window, shots / "first.png", 0.0), 0.0) << "no frame was drawn";
        ASSERT_EQ(sh(window + " windowfocus --sync %1 key Next"), 0);
        ASSERT_TRUE(waitForLine(stage, "Seek to ")) << "the seek was not taken";
        paged = lookUntilChanged(window, shots / "first.png", shots / "paged.png");
        sh(window + " windowfocus --sync %1 key Escape");
    };
    const RunResult run = stage.run({}, 120s, 0ms, pageDown);
    ASSERT_FALSE(run.timedOut || run.crashed) << describe(run);
    EXPECT_EQ(run.exitCode, 0) << describe(run);
    ASSERT_TRUE(paged) << "the picture never changed after Page Down";
    const std::vector<std::string> lines = linesWithoutSoundNotice(run);
    ASSERT_EQ(lines.size(), 3u) << describe(run);
    EXPECT_EQ(lines[0], "Starting at 2:15 of 3:00");
    EXPECT_EQ(lines[2], "Seek to 2:19 (shot 14)");

    char nextShot[32];
    std::snprintf(nextShot, sizeof nextShot, "%.7f", static_cast<double>(prepareFlight(flightTable)[14].front().time));
    const std::string stills = "cd '" + (stageSource / "bin").string() + "' && ./velmora-stills --size 320x240 '" +
                               (shots / "stills").string() + "' 0.75 " + nextShot + " >/dev/null 2>&1";
    ASSERT_EQ(sh(stills), 0);
    const double first = tools::structuralSimilarity(readPicture(shots / "first.png"),
                                                     readPicture(shots / "stills" / "still-0.7500.png"));
    std::filesystem::path nextStill;  // named by the tool, the one that is not 0.75's
    for (const auto& entry : std::filesystem::directory_iterator(shots / "stills")) {
        if (entry.path().filename() != "still-0.7500.png") {
            nextStill = entry.path();
        }
    }
    const double page = tools::structuralSimilarity(readPicture(shots / "paged.png"), readPicture(nextStill));
    EXPECT_GE(first, 0.9) << "the first picture against the still at 0.75, in " << shots;
    EXPECT_GE(page, 0.9) << "the picture after Page Down against the still of shot 14's start, in " << shots;
    if (first >= 0.9 && page >= 0.9) {
        std::filesystem::remove_all(shots);  // kept to be looked at otherwise
    }
}

TEST(StillsRenderer, TheSamePositionAlwaysGivesTheSamePicture)
{
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    }
    // Two separate processes, positions asked in different orders.
    const auto out = std::filesystem::temp_directory_path() / "velmora-stills-test";
    std::filesystem::remove_all(out);
    const std::string run = "cd '" + (stageSource / "bin").string() + "' && ./velmora-stills --size 320x180 '";
    ASSERT_EQ(std::system((run + (out / "a").string() + "' 0.25 0.15 >/dev/null 2>&1").c_str()), 0);
    ASSERT_EQ(std::system((run + (out / "b").string() + "' 0.25 >/dev/null 2>&1").c_str()), 0);
    // Both positions come before the fountains: fountain particles are appended
    // by several work groups through an atomic counter, so a multi-threaded
    // driver may draw them in another order and blend a few pixels differently.
    // Hit bursts fit one work group and keep their order. A sliver of tolerance
    // stays all the same.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<unsigned char> pixels;
    };
    const auto load = [](const std::filesystem::path& path) {
        Picture picture;
        int channels = 0;
        unsigned char* data = stbi_load(path.string().c_str(), &picture.width, &picture.height, &channels, 3);
        if (data != nullptr) {
            picture.pixels.assign(data, data + static_cast<std::ptrdiff_t>(picture.width) * picture.height * 3);
            stbi_image_free(data);
        }
        return picture;
    };
    const auto differingPixels = [](const Picture& a, const Picture& b) {
        std::size_t differing = 0;
        for (std::size_t i = 0; i + 2 < a.pixels.size(); i += 3) {
            for (std::size_t c = 0; c < 3; ++c) {
                if (std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])) > 2) {
                    ++differing;
                    break;
                }
            }
        }
        return static_cast<double>(differing) / static_cast<double>(a.pixels.size() / 3);
    };
    const Picture first = load(out / "a" / "still-0.2500.png");
    const Picture second = load(out / "b" / "still-0.2500.png");
    const Picture earlier = load(out / "a" / "still-0.1500.png");
    ASSERT_EQ(first.width, 320);
    ASSERT_EQ(first.height, 180);
    ASSERT_EQ(second.pixels.size(), first.pixels.size());
    ASSERT_EQ(earlier.pixels.size(), first.pixels.size());
    EXPECT_LT(differingPixels(first, second), 0.01) << "the two pictures of 0.25 differ";
    EXPECT_GT(differingPixels(first, earlier), 0.2) << "0.15 and 0.25 look the same";
    std::filesystem::remove_all(out);
}

}  // namespace
}  // namespace velmora
