#include "camera/InputCallbacks.h"

#include "app/Settings.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

namespace velmora {

void registerInputCallbacks(GLFWwindow* window)
{
    glfwSetFramebufferSizeCallback(window, framebufferSizeCallback);
}

void framebufferSizeCallback(GLFWwindow* /*window*/, int width, int height)
{
    glViewport(0, 0, width, height);
    settings.width = width;
    settings.height = height;
}

}  // namespace velmora
