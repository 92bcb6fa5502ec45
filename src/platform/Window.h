// The window and its OpenGL 4.4 core context.
#pragma once

struct GLFWwindow;

namespace velmora {

class WindowInput;
struct Settings;

// The whole start-up of the window as the demo runs it: GLFW and its clock,
// the window from the settings, its context made current and loaded, the
// input callbacks working on `input`, the cursor captured, sticky keys, the
// console and the context defaults. Returns null after printing why it
// failed ("Failed to create GLFW window", "Failed to initialize GLAD").
GLFWwindow* openWindow(Settings& windowSettings, WindowInput& input);

// Stops the GLFW clock and terminates GLFW (the window goes with it); does
// nothing when GLFW is not up.
void closeWindow();

// OpenGL 4.4 core, not resizable; no sample-count hint, so the window's own
// framebuffer is single-sampled (multisampling happens off screen).
void setWindowHints();

// Windowed at the settings' size, or full screen on the primary monitor in
// its current mode. The settings' size is rewritten to the framebuffer's size
// the window got. Returns null when the window cannot be created.
GLFWwindow* createWindow(Settings& windowSettings);

// Multisampling and swap interval 1 for the current context. Everything else
// a draw depends on (targets, viewport, depth, culling, blending) each pass
// states for itself.
void setContextDefaults();

}  // namespace velmora
