// The demo's settings, read once from the INI file before any thread starts.
#pragma once

#include "core/Quality.h"

#include <cstddef>
#include <string>

namespace velmora {

struct Settings {
    int width = 1024;
    int height = 768;
    bool fullscreen = false;
    std::string title = "Velmora";
    bool console = true;
    bool musicTheme = true;
    std::string cameraMode = "free";
    // [render] quality: auto unless told (it stays at full where full holds the rate)
    QualityChoice quality{.automatic = true};
    int targetFps = 30;  // [render] targetFps: what `auto` holds
    int maxFps = 0;      // [render] maxFps: the most frames a second drawn; 0: as many as the machine can
};

// The frame rates `auto` may be asked to hold.
inline constexpr int lowestTargetFps = 1;
inline constexpr int highestTargetFps = 1000;
// The frame-rate caps that may be asked for (0 is none).
inline constexpr int highestMaxFps = 1000;

inline constexpr const char* settingsPath = "../assets/settings.ini";

// The longest settings line read, in characters before its line break: the
// INI reader's line buffer, less the line break and the string's end.
inline constexpr std::size_t longestSettingsLine = 198;

// Reads `path` into `out`. Returns 0 on success (syntax errors included: what
// parsed is used, the rest keeps its defaults) and -1 when the file cannot be
// read or is not a regular file (a folder, say), after printing the two
// failure lines; `out` is then left untouched. A line longer than
// longestSettingsLine is left out whole with a warning naming its number; a
// key given more than once takes its last value, with a warning.
int loadSettingsFrom(const std::string& path, Settings& out);

// Reads "../assets/settings.ini" into `out`, as loadSettingsFrom does.
int loadSettings(Settings& out);

// The largest window side the demo opens: every frame target is the window's
// size, and OpenGL 4.4 guarantees textures and renderbuffers this large.
inline constexpr int largestWindowSide = 16384;

// Whether a window of width x height can be made: both from 1 to
// largestWindowSide. (Full screen has its own fixed size.)
bool isUsableWindowSize(int width, int height);

// Only the exact, case-sensitive value "auto" selects the automatic camera.
bool wantsAutomaticCamera(const Settings& s);

}  // namespace velmora
