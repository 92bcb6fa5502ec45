// Where the off-line tools and the benchmarks draw: the window when there is
// an X display, or, without one, an off-screen framebuffer on an OpenGL 4.4
// core context made through EGL on Mesa's surfaceless platform (no X server at
// all). The demo itself always has its window.
#pragma once

#include <glad/gl.h>

#include <memory>
#include <string>

struct GLFWwindow;

namespace velmora {

class Camera;
class Clock;
struct Settings;

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // A window when DISPLAY names a display, the off-screen surface otherwise.
    // At the settings' size, which is rewritten to the framebuffer's size.
    // Returns null after printing why it failed.
    static std::unique_ptr<DrawingSurface> open(Settings& chosen, Camera& camera, Clock& clock);
    // The off-screen surface, display or not; null after printing why.
    static std::unique_ptr<DrawingSurface> openOffscreen(int width, int height);
    // A surface nobody watches (the GL tests'): a hidden window when DISPLAY
    // names a display, the off-screen surface otherwise; null after printing why.
    static std::unique_ptr<DrawingSurface> openUnseen(int width, int height);

    // The framebuffer the frame's last pass draws into: 0 for a window.
    virtual GLuint framebuffer() const = 0;
    // Binds it for glReadPixels with its colour buffer as the read buffer.
    virtual void bindForReading() const = 0;
    // A finished frame: shown (a window swaps its buffers and takes its events).
    virtual void present() = 0;
    // Takes the window's events without showing anything; nothing off screen.
    virtual void takeEvents() = 0;
    // The user asked the window to close; never for the off-screen surface.
    virtual bool closeRequested() const = 0;
    // The window, or null.
    virtual GLFWwindow* window() const = 0;
    // "a window" or "no display: an off-screen surface".
    virtual std::string describe() const = 0;
};

}  // namespace velmora
