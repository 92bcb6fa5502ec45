// GLFW input callbacks. They run on the render thread, inside the event polling
// at the end of each frame. Keyboard steering of the free camera is
// polled per frame instead.
#pragma once

#include "camera/Camera.h"
#include "camera/KeyframeListing.h"
#include "core/ShowStatus.h"

#include <vector>

struct GLFWwindow;

namespace velmora {

struct Settings;

// What the input callbacks of one window keep between frames: the camera they
// steer, the requests they leave for the show, the cursor's last place and
// the keyframe listing. The window's user pointer reaches it; it belongs to
// whoever opened the window and must outlive the window's event polling.
class WindowInput {
public:
    WindowInput();
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    // The camera the mouse and the keyframe keys steer from now on (the
    // scripted camera may be replaced by a seek); it must outlive the
    // window's event polling or the next steer().
    void steer(Camera& camera) { camera_ = &camera; }
    // The settings whose window size follows the framebuffer's; they must
    // outlive the window's event polling.
    void followSize(Settings& sized) { sized_ = &sized; }

    // The song position while the events of the next poll are taken: each
    // seek key pressed then carries it.
    void songAt(double position) { songPosition_ = position; }

    // How many times P was pressed since the last call: each press pauses or
    // resumes the show.
    int takePauseToggles();
    // How many times F was pressed since the last call: each press switches
    // between the scripted camera and a free camera flying from its view.
    int takeCameraToggles();
    // How many times F5 (reload every shader) was pressed since the last call.
    int takeReloadRequests();
    // The seeks asked for since the last call, in order, each with the song
    // position it was pressed at.
    std::vector<PressedSeek> takeSeekRequests();

    // The callbacks' work; see keyCallback and cursorPositionCallback.
    void key(GLFWwindow* window, int key, int action, int mods);
    void cursor(double xpos, double ypos);
    void framebufferResized(int width, int height);

private:
    Camera* camera_ = nullptr;
    Settings* sized_ = nullptr;
    KeyframeListing keyframeListing_;
    MouseTracker mouse_;
    int pauseToggles_ = 0;
    int cameraToggles_ = 0;
    int reloadRequests_ = 0;
    double songPosition_ = 0.0;  // as songAt() last gave it
    std::vector<PressedSeek> seekRequests_;
};

// Hooks the callbacks to `window`: framebuffer size, key, cursor position.
// They work on `input`.
void registerInputCallbacks(GLFWwindow* target, WindowInput& input);

// W, A, S, D, Q, E as held on `window` now.
MovementKeys pollMovementKeys(GLFWwindow* window);

// A resized framebuffer: the window size in the settings the window's input
// follows (WindowInput::followSize) changes with it, and the frame with it; a
// framebuffer of no pixels (a minimised window) changes nothing.
void framebufferSizeCallback(GLFWwindow* window, int width, int height);

// Releases only: SPACE prints a keyframe row, C starts a new path. Presses:
// Escape closes the window (the run ends), P and F are counted for the show
// (takePauseToggles, takeCameraToggles); the seek keys (and their repeats,
// held down) are kept for it in order (takeSeekRequests): Left / Right 5 s
// back / on (1 s with Shift), Page Up / Page Down the cut before / after,
// Home the start.
void keyCallback(GLFWwindow* window, int key, int scancode, int action, int mods);

// Mouse movement as offsets for the camera (only the free camera reacts).
void cursorPositionCallback(GLFWwindow* window, double xpos, double ypos);

}  // namespace velmora
