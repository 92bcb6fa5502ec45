// GLFW input callbacks. They run on the render thread, inside the event polling
// at the end of each frame.
#pragma once

struct GLFWwindow;

namespace velmora {

// Hooks the callbacks to `window`, framebuffer resize first.
void registerInputCallbacks(GLFWwindow* window);

// A resized framebuffer: the viewport and the stored window size follow it.
void framebufferSizeCallback(GLFWwindow* window, int width, int height);

}  // namespace velmora
