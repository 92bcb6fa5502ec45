// Where the show starts, as the command line asks: `--at P` (a fraction of
// the song from 0 to 1, or a time of the song as m:ss) or `--shot N` (the cut
// that opens shot N). Read before the song is open; turned into a song
// fraction once its length is known.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct StartPoint {
    enum class Kind { Fraction, Seconds, Shot };
    Kind kind = Kind::Fraction;
    double value = 0.0;   // the fraction, the seconds or the shot's number
    bool paused = false;  // --paused: the show starts paused on its first frame
    bool operator==(const StartPoint&) const = default;
};

// `--at`'s value: "0.745" (a fraction from 0 to 1) or "2:14" / "2:14.5"
// (minutes, and seconds below 60). Nothing for anything else: signs, spaces,
// exponents, "nan", "1:60", a trailing character.
std::optional<StartPoint> parseSongPoint(const std::string& text);

// The song fraction the point names in a song of `songLength` seconds whose
// shots open at the fractions `shotStarts`; nothing for a time past the
// song's end or a shot that does not exist.
std::optional<double> startFraction(const StartPoint& point, double songLength, const std::vector<double>& shotStarts);

// m:ss of `seconds`, rounded down to the second: "2:14".
std::string minutesAndSeconds(double seconds);

}  // namespace velmora
