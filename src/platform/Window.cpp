#include "platform/Window.h"

#include "core/Clock.h"
#include "core/Settings.h"
#include "platform/Console.h"
#include "platform/InputCallbacks.h"
#include "platform/WindowFailure.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <cstdlib>
#include <iostream>

namespace velmora {
namespace {

// What GLFW's error callback keeps, at namespace scope because GLFW hands the
// callback no object: the first error since start-up, the cause, where later
// ones are its consequences ("The GLFW library is not initialized").
struct GlfwErrorCallbackRecord {
    int firstError = 0;
    std::string firstText;
};
GlfwErrorCallbackRecord glfwErrorCallbackRecord;

void keepFirstGlfwError(int code, const char* text)
{
    if (glfwErrorCallbackRecord.firstError == 0) {
        glfwErrorCallbackRecord.firstError = code;
        glfwErrorCallbackRecord.firstText = text != nullptr ? text : "";
    }
}

// GL_VERSION of the context the driver gives without asking for a version;
// empty when it gives none.
std::string defaultContextVersion()
{
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* probe = glfwCreateWindow(16, 16, "velmora", nullptr, nullptr);
    if (probe == nullptr) {
        return {};
    }
    glfwMakeContextCurrent(probe);
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(glfwGetProcAddress("glGetString"));
    const unsigned char* version = getString != nullptr ? getString(GL_VERSION) : nullptr;
    std::string text = version != nullptr ? reinterpret_cast<const char*>(version) : "";
    glfwMakeContextCurrent(nullptr);
    glfwDestroyWindow(probe);
    return text;
}

void explainWhy(const Settings& windowSettings, bool glfwStarted)
{
    WindowFailure failure;
    failure.glfwError = glfwErrorCallbackRecord.firstError;
    failure.glfwText = glfwErrorCallbackRecord.firstText;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool x11 = display != nullptr && *display != '\0';
    failure.displayNamed = x11 || (wayland != nullptr && *wayland != '\0');
    failure.displayName = x11 ? display : failure.displayNamed ? wayland : "";
    failure.glfwStarted = glfwStarted;
    if (isOpenGlVersionFailure(glfwErrorCallbackRecord.firstError)) {
        failure.driverVersion = defaultContextVersion();
    }
    failure.width = windowSettings.width;
    failure.height = windowSettings.height;
    failure.fullscreen = windowSettings.fullscreen;
    for (const std::string& line : explainWindowFailure(failure)) {
        std::cout << line << std::endl;
    }
}

}  // namespace

GlfwLibrary::GlfwLibrary(Clock& clock) : clock_(clock)
{
    glfwErrorCallbackRecord = {};
    glfwSetErrorCallback(&keepFirstGlfwError);
    started_ = glfwInit() == GLFW_TRUE;
    if (started_) {
        clock_.startLiveSource(glfwGetTime);
    }
}

GlfwLibrary::~GlfwLibrary()
{
    // The clock holds its last reading from here on: the timer goes with GLFW.
    clock_.stopLiveSource();
    glfwTerminate();
}

GLFWwindow* openWindow(Settings& windowSettings, WindowInput& input, const GlfwLibrary& glfw)
{
    setWindowHints();
    GLFWwindow* window = createWindow(windowSettings);
    if (window == nullptr) {
        std::cout << "Failed to create GLFW window" << std::endl;
        explainWhy(windowSettings, glfw.started());
        return nullptr;
    }
    glfwMakeContextCurrent(window);
    registerInputCallbacks(window, input);
    if (gladLoadGL(glfwGetProcAddress) == 0) {
        std::cout << "Failed to initialize GLAD" << std::endl;
        return nullptr;
    }
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
    // Keys are polled once a frame: a tap shorter than a slow frame would
    // otherwise be missed (Escape on a software renderer, say).
    glfwSetInputMode(window, GLFW_STICKY_KEYS, GLFW_TRUE);
    showConsoleWindow(windowSettings.console);
    setContextDefaults();
    return window;
}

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
        // The monitor's current mode, size and refresh rate: the picture
        // fills the whole screen and the monitor does not switch modes.
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
        if (mode == nullptr) {
            return nullptr;
        }
        glfwWindowHint(GLFW_RED_BITS, mode->redBits);
        glfwWindowHint(GLFW_GREEN_BITS, mode->greenBits);
        glfwWindowHint(GLFW_BLUE_BITS, mode->blueBits);
        glfwWindowHint(GLFW_REFRESH_RATE, mode->refreshRate);
        GLFWwindow* created =
            glfwCreateWindow(mode->width, mode->height, windowSettings.title.c_str(), monitor, nullptr);
        if (created != nullptr) {
            glfwGetFramebufferSize(created, &windowSettings.width, &windowSettings.height);
        }
        return created;
    }
    // GLFW asserts on a negative size, and the driver cannot make frame
    // targets past the largest texture: such a window cannot be made.
    if (!isUsableWindowSize(windowSettings.width, windowSettings.height)) {
        std::cout << "The window size in " << settingsPath << ", " << windowSettings.width << " x "
                  << windowSettings.height << ", is not from 1 to " << largestWindowSide << std::endl;
        return nullptr;
    }
    GLFWwindow* created =
        glfwCreateWindow(windowSettings.width, windowSettings.height, windowSettings.title.c_str(), nullptr, nullptr);
    if (created != nullptr) {
        // The frame is drawn at the framebuffer's size, which is the window's
        // size in pixels (larger on a scaled screen).
        glfwGetFramebufferSize(created, &windowSettings.width, &windowSettings.height);
    }
    return created;
}

void setContextDefaults()
{
    glEnable(GL_MULTISAMPLE);
    glfwSwapInterval(1);
}

}  // namespace velmora
