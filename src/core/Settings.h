// The demo's seven settings, read once from the INI file before any thread starts.
#pragma once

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
};

// Process-wide settings. Written by the main thread before the engine threads
// start; afterwards only the render thread touches them (it rewrites width and
// height for full screen and on a framebuffer resize).
extern Settings settings;

inline constexpr const char* settingsPath = "../assets/settings.ini";

// Reads `path` into `out`. Returns 0 on success (syntax errors included: what
// parsed is used, the rest keeps its defaults) and -1 when the file cannot be
// read, after printing the two failure lines; `out` is then left untouched.
int loadSettingsFrom(const std::string& path, Settings& out);

// Reads "../assets/settings.ini" into the process-wide settings.
int loadSettings();

// The largest window side the demo opens: every frame target is the window's
// size, and OpenGL 4.4 guarantees textures and renderbuffers this large.
inline constexpr int largestWindowSide = 16384;

// Whether a window of width x height can be made: both from 1 to
// largestWindowSide. (Full screen has its own fixed size.)
bool isUsableWindowSize(int width, int height);

// Only the exact, case-sensitive value "auto" selects the automatic camera.
bool wantsAutomaticCamera(const Settings& s);

}  // namespace velmora
