// The values the tools' command lines take, read exactly: the whole text is
// the value or it is refused, whatever the locale ("0,5" is not a half).
#pragma once

#include <charconv>
#include <cmath>
#include <string>

namespace velmora::tools {

template <typename Number>
bool parseExactly(const std::string& text, Number& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc{} && stop == end;
}

// A fraction of the song: a finite number from 0 to 1, written with a point.
inline bool parseSongFraction(const std::string& text, double& value)
{
    double read = 0.0;
    if (!parseExactly(text, read) || !std::isfinite(read) || read < 0.0 || read > 1.0) {
        return false;
    }
    value = read;
    return true;
}

// "WxH" in whole numbers.
inline bool parseSize(const std::string& text, int& width, int& height)
{
    const auto x = text.find('x');
    return x != std::string::npos && parseExactly(text.substr(0, x), width) && parseExactly(text.substr(x + 1), height);
}

}  // namespace velmora::tools
