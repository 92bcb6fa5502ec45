#include "platform/Window.h"

#include "core/Settings.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <iostream>

namespace velmora {
namespace {

// Full screen always uses this size, whatever the settings say.
constexpr int fullscreenWidth = 1980;
constexpr int fullscreenHeight = 1080;

}  // namespace

void setWindowHints()
{
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 4);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
}

GLFWwindow* createWindow(Settings& windowSettings)
{
    if (windowSettings.fullscreen) {
        GLFWwindow* created = glfwCreateWindow(fullscreenWidth, fullscreenHeight, windowSettings.title.c_str(),
                                               glfwGetPrimaryMonitor(), nullptr);
        windowSettings.width = fullscreenWidth;
        windowSettings.height = fullscreenHeight;
        return created;
    }
    // GLFW asserts on a negative size, and the driver cannot make frame
    // targets past the largest texture: such a window cannot be made.
    if (!isUsableWindowSize(windowSettings.width, windowSettings.height)) {
        std::cout << "The window size in " << settingsPath << ", " << windowSettings.width << " x "
                  << windowSettings.height << ", is not from 1 to " << largestWindowSide << std::endl;
        return nullptr;
    }
    return glfwCreateWindow(windowSettings.width, windowSettings.height, windowSettings.title.c_str(), nullptr,
                            nullptr);
}

void setContextDefaults()
{
    glEnable(GL_MULTISAMPLE);
    glfwSwapInterval(1);
}

}  // namespace velmora
