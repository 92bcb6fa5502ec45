// GLFW input callbacks. They run on the render thread, inside the event polling
// at the end of each frame. Keyboard steering of the free camera is
// polled per frame instead.
#pragma once

#include "camera/Camera.h"
#include "core/ShowStatus.h"

#include <vector>

struct GLFWwindow;

namespace velmora {

// Hooks the callbacks to `window`: framebuffer size, key, cursor position.
// They steer `camera`, which must outlive the window's event polling.
void registerInputCallbacks(GLFWwindow* target, Camera& camera);

// W, A, S, D, Q, E as held on `window` now.
MovementKeys pollMovementKeys(GLFWwindow* window);

// A resized framebuffer: the stored window size follows it, and the frame
// with it; a framebuffer of no pixels (a minimised window) changes nothing.
void framebufferSizeCallback(GLFWwindow* window, int width, int height);

// Releases only: SPACE prints a keyframe row, C starts a new path. Presses:
// Escape closes the window (the run ends), P is counted for the show
// (takePauseToggles); the seek keys (and their repeats, held down) are kept
// for it in order (takeSeekRequests): Left / Right 5 s back / on (1 s with
// Shift), Page Up / Page Down the cut before / after, Home the start.
void keyCallback(GLFWwindow* window, int key, int scancode, int action, int mods);

// How many times P was pressed since the last call: each press pauses or
// resumes the show.
int takePauseToggles();
// How many times F5 (reload every shader) was pressed since the last call.
int takeReloadRequests();

// The seeks asked for since the last call, in order.
std::vector<SeekRequest> takeSeekRequests();

// Mouse movement as offsets for the camera (only the free camera reacts).
void cursorPositionCallback(GLFWwindow* window, double xpos, double ypos);

}  // namespace velmora
