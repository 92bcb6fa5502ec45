// Why the window could not be made, in words a newcomer can act on: GLFW's
// own first complaint since start-up, and a hint for the common causes (no
// display, one that cannot be opened, an OpenGL older than 4.4, a size the
// display cannot hold).
#pragma once

#include <string>
#include <vector>

namespace velmora {

struct WindowFailure {
    int glfwError = 0;          // GLFW's first error code since start-up (0: none)
    std::string glfwText;       // and its text
    bool displayNamed = true;   // DISPLAY or WAYLAND_DISPLAY set
    std::string displayName;    // its value
    bool glfwStarted = true;    // glfwInit succeeded: the display was opened
    std::string driverVersion;  // GL_VERSION of the driver's default context, when asked
    int width = 0;              // the window asked for
    int height = 0;
    bool fullscreen = false;
};

// The lines printed after "Failed to create GLFW window": GLFW's text, then
// one hint (none for a size outside the limits, which has had its line).
std::vector<std::string> explainWindowFailure(const WindowFailure& failure);

// Whether the failure is the driver's OpenGL (older than 4.4, or no core
// profile): then the driver's own version is worth asking for.
bool isOpenGlVersionFailure(int glfwError);

}  // namespace velmora
