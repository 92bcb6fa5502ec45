/*
 * Reads a start point from text, resolves it to a song fraction and prints times as m:ss. Parsing
 * needs no song, so it checks only the form and fixed limits; startFraction checks against the
 * song's length and shots later. Input that does not fit gives nullopt instead of being clamped.
 */
#include "core/StartPoint.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace velmora {
namespace {

// Digits and at most one decimal point, read whole; nothing else.
std::optional<double> plainNumber(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos || text.front() == '.' ||
        text.back() == '.') {
        return std::nullopt;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text such as 1.2.3 passes the character check, but from_chars stops at the second point, so
    // the end must be compared too.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<StartPoint> parseSongPoint(const std::string& text)
{
    const auto colon = text.find(':');
    if (colon == std::string::npos) {
        const std::optional<double> fraction = plainNumber(text);
        if (!fraction || *fraction > 1.0) {
            return std::nullopt;
        }
        return StartPoint{StartPoint::Kind::Fraction, *fraction};
    }
    // Split at the first colon: in 1:02:03 the second one stays in the seconds text, where
    // plainNumber refuses it.
    const std::string minutesText = text.substr(0, colon);
    const std::string secondsText = text.substr(colon + 1);
    const std::optional<double> minutes = plainNumber(minutesText);
    const std::optional<double> seconds = plainNumber(secondsText);
    // Whole minutes; seconds as two digits, below 60.
    if (!minutes || minutesText.find('.') != std::string::npos || !seconds || secondsText.size() < 2 ||
        secondsText[1] == '.' || *seconds >= 60.0) {
        return std::nullopt;
    }
    // 2:14.5 becomes 2 * 60 + 14.5 = 134.5 seconds.
    return StartPoint{StartPoint::Kind::Seconds, *minutes * 60.0 + *seconds};
}

std::optional<double> startFraction(const StartPoint& point, double songLength, const std::vector<double>& shotStarts)
{
    switch (point.kind) {
    case StartPoint::Kind::Fraction: return point.value;
    case StartPoint::Kind::Seconds:
        if (songLength <= 0.0 || point.value > songLength) {
            return std::nullopt;
        }
        return point.value / songLength;
    case StartPoint::Kind::Shot: {
        const double shot = point.value;
        // Checked as a double before the cast below, since a negative or too large value would not
        // make a valid index.
        if (shot < 0.0 || shot != std::floor(shot) || shot >= static_cast<double>(shotStarts.size())) {
            return std::nullopt;
        }
        return shotStarts[static_cast<std::size_t>(shot)];
    }
    }
    return std::nullopt;
}

std::string minutesAndSeconds(double seconds)
{
    // (A hair over, so that a time read back from its fraction of the song
    // shows as the same second.)
    const long whole = seconds > 0.0 ? static_cast<long>(seconds + 1e-6) : 0;
    char text[32];
    // Seconds are padded to two digits: 134.5 gives 2:14 and 65 gives 1:05.
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

}  // namespace velmora
