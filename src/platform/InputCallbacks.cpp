/*
 * Turns GLFW events into camera movement, settings changes and requests for the show. The window's
 * user pointer leads each free callback to its WindowInput, which steers the camera at once but
 * only counts or queues pauses, camera switches, reloads and seeks. The show collects those
 * through the take methods, which also empty them. Movement keys bypass the events and are read as
 * held at the moment of polling.
 */
#include "platform/InputCallbacks.h"

#include "core/Settings.h"

#include <GLFW/glfw3.h>

#include <iostream>
#include <optional>
#include <utility>

namespace velmora {
namespace {

// The seek a key asks for, if it is one of the seek keys.
std::optional<SeekRequest> seekFor(int key, int mods)
{
    // Seconds per press: Left gives -5, and Shift with Left gives -1. Shift makes no difference to
    // the other seek keys.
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

// Null until registerInputCallbacks has set the pointer, which is why each callback tests the
// result.
WindowInput* inputOf(GLFWwindow* window)
{
    return static_cast<WindowInput*>(glfwGetWindowUserPointer(window));
}

}  // namespace

WindowInput::WindowInput() : keyframeListing_(std::cout) {}

void registerInputCallbacks(GLFWwindow* target, WindowInput& input)
{
    // Set before the callbacks, so each of them finds its input from the first event on. Only the
    // address is kept, so the input must stay where it is.
    glfwSetWindowUserPointer(target, &input);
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

void framebufferSizeCallback(GLFWwindow* window, int width, int height)
{
    if (WindowInput* input = inputOf(window)) {
        input->framebufferResized(width, height);
    }
}

void WindowInput::framebufferResized(int width, int height)
{
    // The frame follows the framebuffer (the window manager may resize the
    // window); a minimised window, whose framebuffer has no pixels, keeps
    // the last size.
    if (sized_ != nullptr && width > 0 && height > 0) {
        sized_->width = width;
        sized_->height = height;
    }
}

void WindowInput::key(GLFWwindow* window, int key, int action, int mods)
{
    // The render thread's own: the callbacks run inside its event polling.
    if (action == GLFW_PRESS || action == GLFW_REPEAT) {
        if (const std::optional<SeekRequest> seek = seekFor(key, mods)) {
            // The position is stored with the key because several seeks can be queued before the
            // show takes them. Repeats are queued too, so holding Right keeps adding 5-second
            // steps.
            seekRequests_.push_back({*seek, songPosition_});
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
        // Counted rather than flipped, so two presses within one slow frame arrive as 2. Repeats
        // are ignored, or a held key would keep toggling.
        ++pauseToggles_;
        return;
    }
    if (key == GLFW_KEY_F && action == GLFW_PRESS) {
        ++cameraToggles_;
        return;
    }
    if (key == GLFW_KEY_F5 && action == GLFW_PRESS) {
        ++reloadRequests_;
        return;
    }
    // Acting on the release gives one keyframe per keystroke, however long SPACE is held. Without
    // a camera there is nothing to list, and C is ignored as well.
    if (action != GLFW_RELEASE || camera_ == nullptr) {
        return;
    }
    if (key == GLFW_KEY_SPACE) {
        keyframeListing_.keyframe(*camera_);
    } else if (key == GLFW_KEY_C) {
        keyframeListing_.nextPath();
    }
}

void WindowInput::cursor(double xpos, double ypos)
{
    // The tracker is told of every move, even with no camera to steer, so its last place stays
    // current.
    const MouseTracker::Offsets offsets = mouse_.move(xpos, ypos);
    if (camera_ != nullptr) {
        camera_->processMouseMovement(offsets.x, offsets.y);
    }
}

std::vector<PressedSeek> WindowInput::takeSeekRequests()
{
    // Swapping with an empty vector hands over the queue in order and leaves it empty, so no seek
    // is taken twice.
    std::vector<PressedSeek> taken;
    taken.swap(seekRequests_);
    return taken;
}

int WindowInput::takePauseToggles()
{
    // Returns the count and resets it in one step: after three presses the first call gives 3 and
    // the next 0.
    return std::exchange(pauseToggles_, 0);
}

int WindowInput::takeCameraToggles()
{
    return std::exchange(cameraToggles_, 0);
}

int WindowInput::takeReloadRequests()
{
    return std::exchange(reloadRequests_, 0);
}

void keyCallback(GLFWwindow* window, int key, int /*scancode*/, int action, int mods)
{
    if (WindowInput* input = inputOf(window)) {
        input->key(window, key, action, mods);
    }
}

void cursorPositionCallback(GLFWwindow* window, double xpos, double ypos)
{
    if (WindowInput* input = inputOf(window)) {
        input->cursor(xpos, ypos);
    }
}

}  // namespace velmora
