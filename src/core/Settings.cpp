#include "core/Settings.h"

#include "core/RegularFile.h"

#include <INIReader.h>
#include <ini.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>

namespace velmora {

namespace {

static_assert(longestSettingsLine == INI_MAX_LINE - 2, "the INI reader's line buffer");

// A size that does not fit in an int saturates instead of wrapping round:
// 0x100000400 must not come out as a plausible 1024.
int saturated(long value)
{
    return static_cast<int>(std::clamp<long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A settings file is a few hundred bytes; a megabyte is not one.
constexpr std::uintmax_t largestSettingsFile = std::uintmax_t{1} << 20;

// The whole file, or nothing (with the reason) when it is not a readable
// regular file of at most a megabyte: a folder, a device or a pipe is never
// opened to wait or read without end.
std::optional<std::string> readWholeFile(const std::string& path, std::string& why)
{
    return readRegularFile(path, largestSettingsFile, why);
}

// The INI reader cuts a line longer than its buffer into two, so a long value
// would end in a line of its own, read as a key. Such a line is left out whole
// (kept as an empty line, so line numbers stay), with a warning naming it.
void leaveOutOverLongLines(std::string& text, const std::string& path)
{
    // Garbage can hold thousands of such lines: the first few are named.
    constexpr int namedLines = 10;
    int leftOut = 0;
    std::size_t start = 0;
    for (int line = 1; start < text.size(); ++line) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end - start > longestSettingsLine) {
            if (++leftOut <= namedLines) {
                std::cout << "WARNING: line " << line << " of " << path << " is longer than " << longestSettingsLine
                          << " characters and is left out" << std::endl;
            }
            text.erase(start, end - start);
            end = start;
        }
        start = end + 1;
    }
    if (leftOut > namedLines) {
        std::cout << "WARNING: more lines of " << path << " are longer than " << longestSettingsLine
                  << " characters and are left out: " << leftOut - namedLines << " after these" << std::endl;
    }
}

// A key given twice reaches the reader's values joined by a line break: the
// last one wins, with a warning.
std::optional<std::string> lastValue(const INIReader& reader, const std::string& path, const char* section,
                                     const char* name)
{
    if (!reader.HasValue(section, name)) {
        return std::nullopt;
    }
    const std::string joined = reader.Get(section, name, "");
    const std::size_t lastBreak = joined.rfind('\n');
    if (lastBreak == std::string::npos) {
        return joined;
    }
    std::string last = joined.substr(lastBreak + 1);
    std::cout << "WARNING: " << name << " in [" << section << "] is set more than once in " << path
              << "; the last value, '" << last << "', is used" << std::endl;
    return last;
}

// A value that cannot be read keeps the default, and says so in one line.
template <typename Value>
Value unreadable(const char* section, const char* name, const std::string& value, const Value& fallback)
{
    std::cout << "WARNING: " << name << " in [" << section << "] is '" << value
              << "', which cannot be read; the default, " << std::boolalpha << fallback << ", is used" << std::endl;
    return fallback;
}

// A whole number, as the INI reader reads numbers: decimal, hexadecimal
// after 0x, octal after a leading 0. Read whole or not at all: "640px" or
// "1e3" is no number (the reader itself would take 640 and 1).
long integerOr(const std::optional<std::string>& value, long fallback, const char* section, const char* name)
{
    if (!value) {
        return fallback;
    }
    char* end = nullptr;
    const long number = std::strtol(value->c_str(), &end, 0);
    if (end == value->c_str() || *end != '\0') {
        return unreadable(section, name, *value, fallback);
    }
    return number;
}

// As the INI reader reads booleans: true/yes/on/1 and false/no/off/0, in any
// case; anything else keeps the default.
bool booleanOr(const std::optional<std::string>& value, bool fallback, const char* section, const char* name)
{
    if (!value) {
        return fallback;
    }
    std::string word = *value;
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
    if (word == "true" || word == "yes" || word == "on" || word == "1") {
        return true;
    }
    if (word == "false" || word == "no" || word == "off" || word == "0") {
        return false;
    }
    return unreadable(section, name, *value, fallback);
}

}  // namespace

int loadSettingsFrom(const std::string& path, Settings& out)
{
    std::string why;
    std::optional<std::string> text = readWholeFile(path, why);
    if (!text) {
        // The wording promises defaults, but a missing file is fatal: the caller exits.
        std::cout << "WARNING: " << path << " not found! Using defaults instead." << std::endl;
        std::cout << "Failed to load 'settings.ini'" << std::endl;
        // Where it was looked for, whatever folder the program was started in.
        std::error_code ignored;
        const std::string where = std::filesystem::absolute(path, ignored).lexically_normal().string();
        if (std::filesystem::exists(std::filesystem::symlink_status(path, ignored))) {
            std::cout << "(looked for at " << where << ": it is there but cannot be read, " << why << ")" << std::endl;
        } else {
            std::cout << "(looked for at " << where << ": the stage's assets/, beside the program's bin/)" << std::endl;
        }
        return -1;
    }

    leaveOutOverLongLines(*text, path);
    const INIReader reader(text->data(), text->size());

    // Read in the order the keys are documented, each with its default.
    const auto value = [&](const char* section, const char* name) { return lastValue(reader, path, section, name); };
    const Settings defaults;
    Settings loaded;
    const auto integer = [&](const char* section, const char* name, long fallback) {
        return integerOr(value(section, name), fallback, section, name);
    };
    const auto boolean = [&](const char* section, const char* name, bool fallback) {
        return booleanOr(value(section, name), fallback, section, name);
    };
    loaded.width = saturated(integer("window", "width", defaults.width));
    loaded.height = saturated(integer("window", "height", defaults.height));
    loaded.fullscreen = boolean("window", "fullscreen", defaults.fullscreen);
    loaded.title = value("window", "title").value_or(defaults.title);
    loaded.console = boolean("window", "console", defaults.console);
    loaded.musicTheme = boolean("music", "theme", defaults.musicTheme);
    loaded.cameraMode = value("camera", "mode").value_or(defaults.cameraMode);
    if (const std::optional<std::string> quality = value("render", "quality")) {
        const std::optional<QualityChoice> choice = parseQuality(*quality);
        if (choice) {
            loaded.quality = *choice;
        } else {
            unreadable("render", "quality", *quality, qualityName(defaults.quality));
        }
    }
    const long fps = integer("render", "targetFps", defaults.targetFps);
    loaded.targetFps = fps >= lowestTargetFps && fps <= highestTargetFps ? static_cast<int>(fps) : defaults.targetFps;
    const long cap = integer("render", "maxFps", defaults.maxFps);
    loaded.maxFps = cap >= 0 && cap <= highestMaxFps ? static_cast<int>(cap) : defaults.maxFps;
    out = loaded;
    return 0;
}

int loadSettings(Settings& out)
{
    return loadSettingsFrom(settingsPath, out);
}

bool isUsableWindowSize(int width, int height)
{
    return width >= 1 && height >= 1 && width <= largestWindowSide && height <= largestWindowSide;
}

bool wantsAutomaticCamera(const Settings& s)
{
    return s.cameraMode == "auto";
}

}  // namespace velmora
