#include "core/Settings.h"

#include <INIReader.h>

#include <algorithm>
#include <iostream>
#include <limits>

namespace velmora {

Settings settings;

namespace {

// A size that does not fit in an int saturates instead of wrapping round:
// 0x100000400 must not come out as a plausible 1024.
int saturated(long value)
{
    return static_cast<int>(std::clamp<long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int loadSettingsFrom(const std::string& path, Settings& out)
{
    const INIReader reader(path);
    if (reader.ParseError() < 0) {
        // The wording promises defaults, but a missing file is fatal: the caller exits.
        std::cout << "WARNING: " << path << " not found! Using defaults instead." << std::endl;
        std::cout << "Failed to load 'settings.ini'" << std::endl;
        return -1;
    }

    // Read in the order the keys are documented, each with its default.
    const Settings defaults;
    Settings loaded;
    loaded.width = saturated(reader.GetInteger("window", "width", defaults.width));
    loaded.height = saturated(reader.GetInteger("window", "height", defaults.height));
    loaded.fullscreen = reader.GetBoolean("window", "fullscreen", defaults.fullscreen);
    loaded.title = reader.Get("window", "title", defaults.title);
    loaded.console = reader.GetBoolean("window", "console", defaults.console);
    loaded.musicTheme = reader.GetBoolean("music", "theme", defaults.musicTheme);
    loaded.cameraMode = reader.Get("camera", "mode", defaults.cameraMode);
    out = loaded;
    return 0;
}

int loadSettings()
{
    return loadSettingsFrom(settingsPath, settings);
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
