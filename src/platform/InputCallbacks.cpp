#include "platform/InputCallbacks.h"

#include "camera/KeyframeListing.h"
#include "core/Settings.h"

#include <GLFW/glfw3.h>

#include <iostream>
#include <optional>
#include <utility>

namespace velmora {
namespace {

KeyframeListing keyframeListing(std::cout);
MouseTracker mouse;
int pauseToggles = 0;    // the render thread's own: callbacks run inside its event polling
int reloadRequests = 0;  // F5 presses, the same way
std::vector<SeekRequest> seekRequests;

// The seek a key asks for, if it is one of the seek keys.
std::optional<SeekRequest> seekFor(int key, int mods)
{
    const double step = (mods & GLFW_MOD_SHIFT) != 0 ? 1.0 : 5.0;
    switch (key) {
    case GLFW_KEY_LEFT: return SeekRequest{SeekRequest::Kind::By, -step};
    case GLFW_KEY_RIGHT: return SeekRequest{SeekRequest::Kind::By, step};
    case GLFW_KEY_PAGE_UP: return SeekRequest{SeekRequest::Kind::PreviousCut};
    case GLFW_KEY_PAGE_DOWN: return SeekRequest{SeekRequest::Kind::NextCut};
    case GLFW_KEY_HOME: return SeekRequest{SeekRequest::Kind::Start};
    default: return std::nullopt;
    }
}

Camera* steered(GLFWwindow* window)
{
    return static_cast<Camera*>(glfwGetWindowUserPointer(window));
}

}  // namespace

void registerInputCallbacks(GLFWwindow* target, Camera& camera)
{
    glfwSetWindowUserPointer(target, &camera);
    glfwSetFramebufferSizeCallback(target, framebufferSizeCallback);
    glfwSetKeyCallback(target, keyCallback);
    glfwSetCursorPosCallback(target, cursorPositionCallback);
}

MovementKeys pollMovementKeys(GLFWwindow* window)
{
    const auto held = [window](int key) { return glfwGetKey(window, key) == GLFW_PRESS; };
    MovementKeys keys;
    keys.forward = held(GLFW_KEY_W);
    keys.backward = held(GLFW_KEY_S);
    keys.left = held(GLFW_KEY_A);
    keys.right = held(GLFW_KEY_D);
    keys.rollLeft = held(GLFW_KEY_Q);
    keys.rollRight = held(GLFW_KEY_E);
    return keys;
}

void framebufferSizeCallback(GLFWwindow* /*window*/, int width, int height)
{
    // The frame follows the framebuffer (the window manager may resize the
    // window); a minimised window, whose framebuffer has no pixels, keeps
    // the last size.
    if (width > 0 && height > 0) {
        settings.width = width;
        settings.height = height;
    }
}

void keyCallback(GLFWwindow* window, int key, int /*scancode*/, int action, int mods)
{
    if (action == GLFW_PRESS || action == GLFW_REPEAT) {
        if (const std::optional<SeekRequest> seek = seekFor(key, mods)) {
            seekRequests.push_back(*seek);
            return;
        }
    }
    // Escape ends the run however short the press: a press and its release
    // within one slow frame would never be seen held.
    if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS) {
        glfwSetWindowShouldClose(window, GLFW_TRUE);
        return;
    }
    if (key == GLFW_KEY_P && action == GLFW_PRESS) {
        ++pauseToggles;
        return;
    }
    if (key == GLFW_KEY_F5 && action == GLFW_PRESS) {
        ++reloadRequests;
        return;
    }
    Camera* camera = steered(window);
    if (action != GLFW_RELEASE || camera == nullptr) {
        return;
    }
    if (key == GLFW_KEY_SPACE) {
        keyframeListing.keyframe(*camera);
    } else if (key == GLFW_KEY_C) {
        keyframeListing.nextPath();
    }
}

std::vector<SeekRequest> takeSeekRequests()
{
    std::vector<SeekRequest> taken;
    taken.swap(seekRequests);
    return taken;
}

int takePauseToggles()
{
    const int toggles = pauseToggles;
    pauseToggles = 0;
    return toggles;
}

int takeReloadRequests()
{
    return std::exchange(reloadRequests, 0);
}

void cursorPositionCallback(GLFWwindow* window, double xpos, double ypos)
{
    const MouseTracker::Offsets offsets = mouse.move(xpos, ypos);
    if (Camera* camera = steered(window)) {
        camera->processMouseMovement(offsets.x, offsets.y);
    }
}

}  // namespace velmora
