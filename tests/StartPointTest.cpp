// Where the show starts: `--at` takes a fraction of the song or m:ss of it,
// exactly; `--shot N` the cut that opens shot N; each becomes a song fraction
// once the song's length is known, and a point past the song is refused. And
// where it is, as the window's title says while it plays.
#include "core/StartPoint.h"
#include "core/ShowStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

TEST(StartPoint, ReadsFractionsAndSongTimesExactly)
{
    using Kind = StartPoint::Kind;
    const struct {
        const char* text;
        StartPoint read;
    } accepted[] = {
        {"0", {Kind::Fraction, 0.0}},    {"1", {Kind::Fraction, 1.0}},      {"0.745", {Kind::Fraction, 0.745}},
        {"0:00", {Kind::Seconds, 0.0}},  {"2:14", {Kind::Seconds, 134.0}},  {"2:14.5", {Kind::Seconds, 134.5}},
        {"0:59", {Kind::Seconds, 59.0}}, {"12:05", {Kind::Seconds, 725.0}},
    };
    for (const auto& c : accepted) {
        EXPECT_EQ(parseSongPoint(c.text), c.read) << c.text;
    }
    for (const char* refused :
         {"",     "1.5",  "-0.1", "+0.5", " 0.5", "0.5 ",   ".5",      "5.",    "1e-1",   "nan",  "inf",   "0,5",
          "0.5x", "2:60", "2:5",  "2:",   ":30",  "1.5:00", "2:14:00", "-1:00", "0x1p-2", "2:.5", "2:1.5", "1e308"}) {
        EXPECT_EQ(parseSongPoint(refused), std::nullopt) << '"' << refused << '"';
    }
}

TEST(StartPoint, BecomesASongFractionOrIsRefused)
{
    const std::vector<double> shotStarts = {0.0, 0.1, 0.297, 0.745};
    using Kind = StartPoint::Kind;
    const struct {
        StartPoint point;
        std::optional<double> fraction;
    } cases[] = {
        {{Kind::Fraction, 0.5}, 0.5},      {{Kind::Seconds, 90.0}, 0.5},
        {{Kind::Seconds, 180.0}, 1.0},     {{Kind::Seconds, 180.5}, std::nullopt},  // past the song's end
        {{Kind::Shot, 0.0}, 0.0},          {{Kind::Shot, 3.0}, 0.745},
        {{Kind::Shot, 4.0}, std::nullopt}, {{Kind::Shot, -1.0}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(startFraction(c.point, 180.0, shotStarts), c.fraction)
            << static_cast<int>(c.point.kind) << " " << c.point.value;
    }
}

TEST(StartPoint, SongTimesReadAsMinutesAndSeconds)
{
    EXPECT_EQ(minutesAndSeconds(0.0), "0:00");
    EXPECT_EQ(minutesAndSeconds(134.9), "2:14");
    EXPECT_EQ(minutesAndSeconds(180.0), "3:00");
    EXPECT_EQ(minutesAndSeconds(-3.0), "0:00");
    // --at 0:13 of a three-minute song, read back from its fraction.
    EXPECT_EQ(minutesAndSeconds(*startFraction({StartPoint::Kind::Seconds, 13.0}, 180.0, {}) * 180.0), "0:13");
}

TEST(ShowStatus, TheTitleSaysTheTimeTheShotThePauseAndTheRate)
{
    const std::vector<double> shotStarts = {0.0, 0.1, 0.297, 0.745};
    const struct {
        double position;
        int shot;
    } shots[] = {{0.0, 0}, {0.05, 0}, {0.1, 1}, {0.2969, 1}, {0.297, 2}, {0.9, 3}, {1.0, 3}};
    for (const auto& c : shots) {
        EXPECT_EQ(shotAt(c.position, shotStarts), c.shot) << c.position;
    }
    EXPECT_EQ(statusTitle("Velmora", 63.4, 180.0, 5, false, 7.43), "Velmora · 1:03 / 3:00 · shot 5 · 7.4 fps");
    EXPECT_EQ(statusTitle("Velmora", 63.4, 180.0, 5, true, 12.0), "Velmora · 1:03 / 3:00 · shot 5 · paused · 12.0 fps");
}

}  // namespace
}  // namespace velmora
