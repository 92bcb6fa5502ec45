// The window and its OpenGL 4.4 core context.
#pragma once

struct GLFWwindow;

namespace velmora {

class Clock;
class WindowInput;
struct Settings;

// GLFW itself, from glfwInit to glfwTerminate, with GLFW's timer as the
// clock's live source over the same span. GLFW's first error from here on is
// kept for the window's failure lines. One at a time in a process: GLFW's
// state is the library's own.
class GlfwLibrary {
public:
    explicit GlfwLibrary(Clock& clock);
    // Stops the clock's live source, then terminates GLFW (every window goes
    // with it).
    ~GlfwLibrary();
    GlfwLibrary(const GlfwLibrary&) = delete;
    GlfwLibrary& operator=(const GlfwLibrary&) = delete;

    // Whether glfwInit succeeded.
    bool started() const { return started_; }

private:
    Clock& clock_;
    bool started_ = false;
};

// The whole start-up of the window as the demo runs it, with `glfw` up: the
// window from the settings, its context made current and loaded, the input
// callbacks working on `input`, the cursor captured, sticky keys, the console
// and the context defaults. Returns null after printing why it failed
// ("Failed to create GLFW window", "Failed to initialize GLAD"); the window
// goes with `glfw`.
GLFWwindow* openWindow(Settings& windowSettings, WindowInput& input, const GlfwLibrary& glfw);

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
