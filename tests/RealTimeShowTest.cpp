// The show as a viewer on a slow machine sees it: the real program on the real
// clock, full screen, with the scripted camera and a song short enough that
// every frame lasts longer than the camera's keyframe steps. Away from the
// gray fades, wherever every frame the stills renderer makes of a stretch of
// the song shows the candy landscape, each screenshot taken during that
// stretch must show it too. A camera that has flown off shows sky, haze, the
// nebula or black: no landscape.
// (Comparing whole pictures does not work: the game, the particles and the
// blinking spots differ from run to run, and a close shot is all game.)
#include "StageRunner.h"
#include "camera/FlightPaths.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::haveDisplay;
using testing::RunResult;
using testing::Stage;
namespace fs = std::filesystem;

const fs::path stageSource = VELMORA_STAGE_DIR;
const fs::path realTimeSong = VELMORA_REAL_TIME_SONG;
constexpr double songSeconds = 30.0;

// Full screen fills the primary monitor: test.sh's Xvfb screen, 1980 x 1080.
constexpr const char* screenArea = "1980x1080+0+0";
constexpr int stillWidth = 352;  // the screen's shape, small: 1980 / 1080 = 352 / 192
constexpr int stillHeight = 192;
constexpr double stillStep = 0.01;

// The share of a picture that is the landscape and what stands on it: the
// warm and green hues of the candy ground, the hills and the bricks. Sky blue,
// the nebula's violets and cyans, white clouds, haze, black and the gray
// fades are none of it.
double landscapeShare(const fs::path& path)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(path.string().c_str(), &width, &height, &channels, 3);
    if (pixels == nullptr) {
        return -1.0;
    }
    constexpr int smallWidth = 198;
    constexpr int smallHeight = 108;
    std::vector<unsigned char> small(static_cast<std::size_t>(smallWidth * smallHeight * 3));
    stbir_resize_uint8(pixels, width, height, 0, small.data(), smallWidth, smallHeight, 0, 3);
    stbi_image_free(pixels);
    int landscape = 0;
    for (std::size_t i = 0; i < small.size(); i += 3) {
        const float r = small[i] / 255.0f;
        const float g = small[i + 1] / 255.0f;
        const float b = small[i + 2] / 255.0f;
        const float brightest = std::max({r, g, b});
        const float chroma = brightest - std::min({r, g, b});
        if (brightest < 0.15f || chroma < 0.12f * brightest) {
            continue;  // dark, or gray to white
        }
        float hue = brightest == r   ? std::fmod((g - b) / chroma + 6.0f, 6.0f)
                    : brightest == g ? (b - r) / chroma + 2.0f
                                     : (r - g) / chroma + 4.0f;
        hue *= 60.0f;
        if (hue < 175.0f || hue > 305.0f) {
            ++landscape;
        }
    }
    return static_cast<double>(landscape) / (smallWidth * smallHeight);
}

// Whether song positions from..to touch a gray fade (the credits come with the last).
bool touchesFade(double from, double to)
{
    return std::any_of(fadeWindows.begin(), fadeWindows.end(), [&](const FadeWindow& fade) {
        return from <= static_cast<double>(fade.end) && to >= static_cast<double>(fade.start);
    });
}

struct Screenshot {
    double seconds;  // since the program was started
    fs::path file;
};

// Takes a screenshot of the X screen every `interval` on its own thread, the
// way a viewer glances at the screen: whatever frame is showing. Between
// screenshots it watches the program's output for `songSign`, the line it
// prints as the song starts, which places the song on the screenshots' clock.
class ScreenshotTaker {
public:
    ScreenshotTaker(fs::path folder, std::chrono::milliseconds interval, fs::path output, std::string songSign)
        : folder_(std::move(folder)),
          interval_(interval),
          output_(std::move(output)),
          songSign_(std::move(songSign)),
          start_(std::chrono::steady_clock::now()),
          thread_([this] { run(); })
    {}
    ~ScreenshotTaker() { stop(); }
    ScreenshotTaker(const ScreenshotTaker&) = delete;
    ScreenshotTaker& operator=(const ScreenshotTaker&) = delete;

    std::vector<Screenshot> stop()
    {
        stopping_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        return shots_;
    }
    // Seconds from the start to when the song was first seen playing (the
    // song began at most one look earlier); negative if it never was.
    double songSeen() const { return songSeen_; }
    static constexpr double look = 0.1;

private:
    double now() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

    void run()
    {
        double nextShot = 0.0;
        for (int i = 0; !stopping_;) {
            if (songSeen_ < 0.0 && said(songSign_)) {
                songSeen_ = now();
            }
            const double seconds = now();
            if (seconds >= nextShot) {
                const fs::path file = folder_ / ("shot-" + std::to_string(i++) + ".ppm");
                const std::string command = std::string("import -window root -crop ") + screenArea + " -depth 8 '" +
                                            file.string() + "' 2>/dev/null";
                if (std::system(command.c_str()) == 0) {
                    shots_.push_back({seconds, file});
                }
                nextShot = seconds + std::chrono::duration<double>(interval_).count();
            }
            std::this_thread::sleep_for(std::chrono::duration<double>(look));
        }
    }

    bool said(const std::string& line) const
    {
        std::ifstream in(output_);
        for (std::string text; std::getline(in, text);) {
            if (text.rfind(line, 0) == 0) {
                return true;
            }
        }
        return false;
    }

    fs::path folder_;
    std::chrono::milliseconds interval_;
    fs::path output_;
    std::string songSign_;
    std::chrono::steady_clock::time_point start_;
    std::atomic<bool> stopping_ = false;
    std::atomic<double> songSeen_ = -1.0;
    std::vector<Screenshot> shots_;
    std::thread thread_;
};

std::string describe(const RunResult& run)
{
    return "exit " + std::to_string(run.exitCode) + " after " + std::to_string(run.seconds) + " s\n--- stdout ---\n" +
           run.out + "--- stderr ---\n" + run.err;
}

TEST(RealTimeShow, FullScreenScriptedCameraShowsTheSceneThroughTheSong)
{
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display (run under Xvfb)";
    }
    // Kept after the run, so a failure can be looked at.
    const fs::path work = fs::temp_directory_path() / "velmora-real-time-show";
    fs::remove_all(work);
    fs::create_directories(work / "screenshots");

    Stage stage(stageSource, realTimeSong);
    std::ofstream(stage.asset("settings.ini")) << "[window]\nfullscreen = true\n[camera]\nmode = auto\n";

    // With --progress the program says the show's length the moment the song
    // starts, after the window, the models and the shaders are ready (which
    // takes seconds on a busy machine).
    stage.passArguments({"--progress"});
    // The song's start and end as the program says them, watched apart from
    // the screenshots (a screenshot of the whole screen takes a while on a
    // busy machine, and the taker looks at the output only between them).
    stage.timeLine("The show lasts ");
    stage.timeEndLine("The song is over: the show ends");
    std::vector<Screenshot> shots;
    RunResult run;
    double songStart = -1.0;
    {
        ScreenshotTaker taker(work / "screenshots", 1500ms, stage.root() / "stdout.txt", "The show lasts ");
        run = stage.run({}, std::chrono::seconds(static_cast<int>(songSeconds) + 90));
        shots = taker.stop();
        songStart = taker.songSeen();
    }
    ASSERT_FALSE(run.timedOut) << "still running long after the song ended\n" << describe(run);
    ASSERT_FALSE(run.crashed) << describe(run);
    EXPECT_EQ(run.exitCode, 0) << describe(run);
    ASSERT_GE(songStart, 0.0) << "the song never started\n" << describe(run);
    ASSERT_TRUE(run.lineSeconds && run.endLineSeconds) << "the song never started or never ended\n" << describe(run);
    // Each line is seen within a few tens of milliseconds of its printing.
    const double played = *run.endLineSeconds - *run.lineSeconds;
    EXPECT_GE(played, songSeconds - 0.25) << "the run lasts as long as the song";
    // It ends at the first frame after the song does (a second or two here).
    EXPECT_LT(played, songSeconds + 5.0) << "and ends with it";
    EXPECT_LT(run.seconds - *run.endLineSeconds, 30.0) << "the program ends after the show";

    // A screenshot shows a frame whose song position was taken when the
    // frame began, up to a frame's time (and the screenshot's) before.
    constexpr double frameSlack = 2.5;

    // The stills renderer's frames every 1/100 of the same song, from the same stage.
    fs::copy_file(stageSource / "bin" / "velmora-stills", stage.root() / "bin" / "velmora-stills");
    std::ostringstream positions;
    const int stillCount = static_cast<int>(std::lround(1.0 / stillStep)) + 1;
    for (int i = 0; i < stillCount; ++i) {
        positions << ' ' << i * stillStep;
    }
    const std::string stillsCommand = "cd '" + (stage.root() / "bin").string() + "' && ./velmora-stills --size " +
                                      std::to_string(stillWidth) + "x" + std::to_string(stillHeight) + " '" +
                                      (work / "stills").string() + "'" + positions.str() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(stillsCommand.c_str()), 0) << stillsCommand;
    std::vector<double> stillLandscape;
    for (int i = 0; i < stillCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "still-%.4f.png", i * stillStep);
        stillLandscape.push_back(landscapeShare(work / "stills" / name));
        ASSERT_GE(stillLandscape.back(), 0.0) << name;
    }

    // Away from the gray fades, where every still of the stretch shows the
    // landscape over a quarter of the frame or more (most show half), the
    // screen must show it over a tenth at least. A camera that has flown off
    // shows none.
    constexpr double landscapeExpected = 0.25;
    constexpr double landscapeSeen = 0.1;
    int judged = 0;
    std::ostringstream table;
    table << "seconds  song from..to  landscape on screen (least in the stills)\n";
    for (const Screenshot& shot : shots) {
        const double from = (shot.seconds - frameSlack - songStart) / songSeconds;
        const double to = (shot.seconds - songStart + ScreenshotTaker::look) / songSeconds;
        if (from < 0.0 || from > 1.0) {
            continue;  // start-up, the song's first frame, or after the end
        }
        double expected = 1.0;
        for (int i = 0; i < stillCount; ++i) {
            const double position = i * stillStep;
            if (position >= from - stillStep && position <= to + stillStep) {
                expected = std::min(expected, stillLandscape[static_cast<std::size_t>(i)]);
            }
        }
        const double seen = landscapeShare(shot.file);
        ASSERT_GE(seen, 0.0) << shot.file;
        const bool judge = !touchesFade(from, to) && expected >= landscapeExpected;
        judged += judge ? 1 : 0;
        char row[160];
        std::snprintf(row, sizeof row, "%7.1f  %.3f..%.3f  %.2f (%.2f)%s\n", shot.seconds, from, to, seen, expected,
                      !judge                  ? "  not judged: a fade, or few stills show the landscape"
                      : seen >= landscapeSeen ? ""
                                              : "  <- no landscape");
        table << row;
        if (judge) {
            EXPECT_GE(seen, landscapeSeen)
                << "the screen at " << shot.seconds << " s (" << shot.file.string()
                << ") shows no landscape, where every still of song positions " << from << " to " << to << " does";
        }
    }
    EXPECT_GE(judged, 8) << "too few screenshots fell within the song to judge the show";
    std::cout << table.str();
}

}  // namespace
}  // namespace velmora
