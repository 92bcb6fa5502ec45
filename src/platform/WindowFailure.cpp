/*
 * Turns the facts gathered about a failed window into printable lines: GLFW's own text when there
 * is any, then at most one hint. The hint comes from a chain of tests running from the display,
 * through GLFW's start and the OpenGL version, to the window asked for.
 */
#include "platform/WindowFailure.h"

#include "core/Settings.h"

#include <GLFW/glfw3.h>

namespace velmora {

bool isOpenGlVersionFailure(int glfwError)
{
    // Window.cpp also calls this to decide whether to open a hidden probe window for the driver's
    // version.
    return glfwError == GLFW_VERSION_UNAVAILABLE || glfwError == GLFW_API_UNAVAILABLE;
}

std::vector<std::string> explainWindowFailure(const WindowFailure& failure)
{
    std::vector<std::string> lines;
    // The text can be empty, since createWindow turns down an unusable size without calling GLFW.
    if (!failure.glfwText.empty()) {
        lines.push_back("GLFW: " + failure.glfwText);
    }
    // The order matters: each test assumes the earlier ones passed, so a missing display is named
    // before the failed start that follows from it.
    if (!failure.displayNamed) {
        lines.push_back("There is no display (DISPLAY is not set): run it under Xvfb (xvfb-run -a ./velmora), "
                        "or start it with ./run.sh, which does");
    } else if (!failure.glfwStarted) {
        const std::string& name = failure.displayName;
        lines.push_back("The display " + name + " cannot be opened (no X server answers there): start one (Xvfb " +
                        name + " &) or use ./run.sh; the off-line tools draw off screen with DISPLAY unset");
    } else if (isOpenGlVersionFailure(failure.glfwError)) {
        // An empty driverVersion means that the probe got no context or no version string from it.
        lines.push_back("Velmora needs OpenGL 4.4 core; " +
                        (failure.driverVersion.empty() ? std::string("this driver gives none it can use")
                                                       : "this driver gives OpenGL " + failure.driverVersion));
    } else if (failure.fullscreen) {
        lines.push_back("The window asked for was full screen on the primary monitor, in its current mode");
    } else if (isUsableWindowSize(failure.width, failure.height)) {
        // (A size outside the limits has had its own line already.)
        lines.push_back("The window asked for was " + std::to_string(failure.width) + " x " +
                        std::to_string(failure.height) + " pixels (each side from 1 to " +
                        std::to_string(largestWindowSide) + ", and what the display can hold)");
    }
    return lines;
}

}  // namespace velmora
