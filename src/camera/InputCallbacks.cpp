/*
 * Routes window events to the camera and to the keyframe listing. Resizes go to the viewport and
 * the settings, key releases to the listing, and cursor positions through a tracker that turns
 * them into offsets for the camera. Listing and tracker live as long as the program and serve
 * whichever window the callbacks are hooked to.
 */
#include "camera/InputCallbacks.h"

#include "app/Settings.h"
#include "app/SharedState.h"
#include "camera/Camera.h"
#include "camera/KeyframeListing.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <iostream>

namespace velmora {
namespace {

KeyframeListing keyframeListing(std::cout);
MouseTracker mouse;

}  // namespace

void registerInputCallbacks(GLFWwindow* target)
{
    glfwSetFramebufferSizeCallback(target, framebufferSizeCallback);
    glfwSetKeyCallback(target, keyCallback);
    glfwSetCursorPosCallback(target, cursorPositionCallback);
}

void framebufferSizeCallback(GLFWwindow* /*window*/, int width, int height)
{
    glViewport(0, 0, width, height);
    settings.width = width;
    settings.height = height;
}

void keyCallback(GLFWwindow* /*window*/, int key, int /*scancode*/, int action, int /*mods*/)
{
    // Counting releases makes a held key, which GLFW reports as repeats, capture one row.
    if (action != GLFW_RELEASE || !camera) {
        return;
    }
    if (key == GLFW_KEY_SPACE) {
        keyframeListing.keyframe(*camera);
    } else if (key == GLFW_KEY_C) {
        keyframeListing.nextPath();
    }
}

void cursorPositionCallback(GLFWwindow* /*window*/, double xpos, double ypos)
{
    // The tracker is fed even without a camera; otherwise the first offset after one appears would
    // span all the movement in between.
    const MouseTracker::Offsets offsets = mouse.move(xpos, ypos);
    if (camera) {
        camera->processMouseMovement(offsets.x, offsets.y);
    }
}

}  // namespace velmora
