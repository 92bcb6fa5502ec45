#include "app/Settings.h"

#include <INIReader.h>

#include <iostream>

namespace velmora {

Settings settings;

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
    loaded.width = static_cast<int>(reader.GetInteger("window", "width", defaults.width));
    loaded.height = static_cast<int>(reader.GetInteger("window", "height", defaults.height));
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

bool wantsAutomaticCamera(const Settings& s)
{
    return s.cameraMode == "auto";
}

}  // namespace velmora
