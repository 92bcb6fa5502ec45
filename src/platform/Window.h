// The window and its OpenGL 4.4 core context.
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

// Multisampling and swap interval 1 for the current context. Everything else
// a draw depends on (targets, viewport, depth, culling, blending) each pass
// states for itself.
void setContextDefaults();

}  // namespace velmora
