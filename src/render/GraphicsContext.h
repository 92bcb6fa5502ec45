// The window, its OpenGL 4.4 core context and the global drawing state every
// later draw relies on.
#pragma once

struct GLFWwindow;

namespace velmora {

struct Settings;

// OpenGL 4.4 core, not resizable; no sample-count hint, so the window's own
// framebuffer is single-sampled (multisampling happens off screen).
void setWindowHints();

// Windowed at the settings' size, or full screen on the primary monitor at
// 1980 x 1080, in which case the settings' size is rewritten to match.
// Returns null when the window cannot be created.
GLFWwindow* createWindow(Settings& windowSettings);

// Depth test, back-face culling, alpha blending, multisampling, swap interval 1.
void setGlobalGraphicsState();

}  // namespace velmora
