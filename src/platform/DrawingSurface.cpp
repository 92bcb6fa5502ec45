/*
 * Opens the place frames are drawn to and hides its kind behind one interface. The DISPLAY
 * variable decides: with it, a GLFW window, either the demo's own or a hidden one; without it, a
 * texture-backed framebuffer on an EGL context that has no surface. Each opening function reports
 * a failure on standard output and returns null, and whatever was made up to then is released on
 * the way out. Every surface needs its OpenGL context current on the calling thread.
 */
#include "platform/DrawingSurface.h"

#include "core/Settings.h"
#include "platform/InputCallbacks.h"
#include "platform/Window.h"
#include "render/GlHandle.h"

#include <GLFW/glfw3.h>
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <utility>

namespace velmora {
namespace {

// An empty DISPLAY counts as unset, so it leads to the off-screen surface too.
bool displayNamed()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

class WindowSurface final : public DrawingSurface {
public:
    // The demo's window (openWindow), which goes with its GLFW, with the
    // input its callbacks work on; or a hidden one made here, whose GLFW this
    // surface terminates itself.
    WindowSurface(GLFWwindow* window, bool hidden, std::unique_ptr<GlfwLibrary> glfw = nullptr,
                  std::unique_ptr<WindowInput> input = nullptr)
        : input_(std::move(input)),
          glfw_(std::move(glfw)),
          window_(window),
          hidden_(hidden)
    {}
    // Only a hidden window is undone here, and the window must go before glfwTerminate. For the
    // demo's window the body does nothing: the members are destroyed in reverse order, glfw_ first
    // and input_ last, so the callbacks' input is still there while the window goes.
    ~WindowSurface() override
    {
        if (hidden_) {
            glfwDestroyWindow(window_);
            glfwTerminate();
        }
    }
    WindowSurface(const WindowSurface&) = delete;
    WindowSurface& operator=(const WindowSurface&) = delete;

    GLuint framebuffer() const override { return 0; }
    void bindForReading() const override
    {
        // Frames are read from the back buffer, so read before present(): after a swap the back
        // buffer's contents are undefined.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
    }
    void present() override
    {
        glfwSwapBuffers(window_);
        // The input callbacks run inside this call, after the finished frame has been handed over.
        glfwPollEvents();
    }
    void takeEvents() override { glfwPollEvents(); }
    bool closeRequested() const override { return glfwWindowShouldClose(window_) != 0; }
    GLFWwindow* window() const override { return window_; }
    std::string describe() const override { return "a window"; }

private:
    std::unique_ptr<WindowInput> input_;  // gone after the window
    std::unique_ptr<GlfwLibrary> glfw_;   // the window goes with it, before the input
    GLFWwindow* window_;
    bool hidden_;
};

// An OpenGL 4.4 core context with no surface at all, current on this thread
// while it lives.
class SurfacelessContext {
public:
    // Null after printing why.
    static std::unique_ptr<SurfacelessContext> create()
    {
        // An extension function has to be looked up at run time. A null result is tested before
        // use, since calling through it would crash.
        const auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay == nullptr) {
            return failed("EGL cannot choose a platform (no EGL_EXT_platform_base)");
        }
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0;
        EGLint minor = 0;
        // The test for a missing display comes first, so eglInitialize is not called without one.
        // Nothing has been initialised when this fails, so there is nothing to terminate.
        if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) != EGL_TRUE) {
            return failed("EGL has no surfaceless platform (Mesa's EGL_MESA_platform_surfaceless)");
        }
        // From here the object owns the initialised display: every later return of null runs the
        // destructor, which terminates it. context_ is still EGL_NO_CONTEXT, so the destructor
        // skips destroying a context that was not made.
        auto context = std::unique_ptr<SurfacelessContext>(new SurfacelessContext(display));
        // EGL's current API starts as OpenGL ES, so desktop OpenGL must be bound before
        // eglCreateContext.
        if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) {
            return failed("EGL offers no desktop OpenGL");
        }
        const EGLint attributes[] = {
            EGL_CONTEXT_MAJOR_VERSION,           4,       EGL_CONTEXT_MINOR_VERSION, 4, EGL_CONTEXT_OPENGL_PROFILE_MASK,
            EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
        // No config: the context draws only into framebuffers of its own.
        context->context_ = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (context->context_ == EGL_NO_CONTEXT) {
            return failed("EGL cannot make an OpenGL 4.4 core context");
        }
        if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context->context_) != EGL_TRUE) {
            return failed("EGL cannot make the context current without a surface");
        }
        // Loading needs the context to be current already, and no gl function may be called before
        // it succeeds.
        if (gladLoadGL(reinterpret_cast<GLADloadfunc>(eglGetProcAddress)) == 0) {
            std::cout << "Failed to initialize GLAD" << std::endl;
            return nullptr;
        }
        return context;
    }

    ~SurfacelessContext()
    {
        // The context is released from the thread first, because EGL puts off destroying a context
        // that is still current.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_ != EGL_NO_CONTEXT) {
            eglDestroyContext(display_, context_);
        }
        eglTerminate(display_);
    }
    SurfacelessContext(const SurfacelessContext&) = delete;
    SurfacelessContext& operator=(const SurfacelessContext&) = delete;

private:
    explicit SurfacelessContext(EGLDisplay display) : display_(display) {}

    // Returns null in the factory's own type, so create() can report and leave in one statement.
    static std::unique_ptr<SurfacelessContext> failed(const char* why)
    {
        std::cout << "Cannot render without a display: " << why << std::endl;
        return nullptr;
    }

    EGLDisplay display_;
    EGLContext context_ = EGL_NO_CONTEXT;
};

// Draws into a colour texture the surface owns. The context is moved in first, since making the
// texture and framebuffer names needs it current. The constructor does not fail on an unusable
// framebuffer: it records the result, and the caller must ask complete() before using the surface.
class OffscreenSurface final : public DrawingSurface {
public:
    OffscreenSurface(std::unique_ptr<SurfacelessContext> context, int width, int height)
        : context_(std::move(context)),
          colour_(makeTexture()),
          framebuffer_(makeFramebuffer())
    {
        glBindTexture(GL_TEXTURE_2D, colour_.id());
        // Immutable storage with a single level: the surface keeps this size for its whole life.
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_.id(), 0);
        complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glEnable(GL_MULTISAMPLE);
    }
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    bool complete() const { return complete_; }
    GLuint framebuffer() const override { return framebuffer_.id(); }
    void bindForReading() const override
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.id());
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    }
    // There is nothing to swap: the commands are only sent on, and the picture stays in the
    // texture until it is drawn over.
    void present() override { glFlush(); }
    void takeEvents() override {}
    bool closeRequested() const override { return false; }
    GLFWwindow* window() const override { return nullptr; }
    std::string describe() const override { return "no display: an off-screen surface"; }

private:
    std::unique_ptr<SurfacelessContext> context_;  // first made, last gone: the GL names go before it
    GlTexture colour_;
    GlFramebuffer framebuffer_;
    bool complete_ = false;
};

}  // namespace

std::unique_ptr<DrawingSurface> DrawingSurface::open(Settings& chosen, Camera& camera, Clock& clock)
{
    if (!displayNamed()) {
        return openOffscreen(chosen.width, chosen.height);
    }
    // input is declared before glfw, so on the early return below GLFW goes first and the input
    // after it, the same order as in WindowSurface.
    auto input = std::make_unique<WindowInput>();
    // The camera is set before openWindow receives the input, so the first mouse event already has
    // one to steer.
    input->steer(camera);
    auto glfw = std::make_unique<GlfwLibrary>(clock);
    GLFWwindow* window = openWindow(chosen, *input, *glfw);
    if (window == nullptr) {
        return nullptr;
    }
    return std::make_unique<WindowSurface>(window, false, std::move(glfw), std::move(input));
}

std::unique_ptr<DrawingSurface> DrawingSurface::openUnseen(int width, int height)
{
    if (!displayNamed()) {
        return openOffscreen(width, height);
    }
    // Until the surface exists, each failure has to undo GLFW by hand. A failed glfwInit needs no
    // glfwTerminate, but a failed window does.
    if (glfwInit() != GLFW_TRUE) {
        std::cout << "Failed to initialize GLFW" << std::endl;
        return nullptr;
    }
    setWindowHints();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(width, height, "velmora", nullptr, nullptr);
    if (window == nullptr) {
        std::cout << "Failed to create GLFW window" << std::endl;
        glfwTerminate();
        return nullptr;
    }
    // The surface now owns both the window and GLFW, so returning null below destroys the window
    // and terminates GLFW without further code.
    auto surface = std::make_unique<WindowSurface>(window, true);
    // glfwGetProcAddress needs a current context, so this must come before gladLoadGL.
    glfwMakeContextCurrent(window);
    if (gladLoadGL(glfwGetProcAddress) == 0) {
        std::cout << "Failed to initialize GLAD" << std::endl;
        return nullptr;
    }
    return surface;
}

std::unique_ptr<DrawingSurface> DrawingSurface::openOffscreen(int width, int height)
{
    // Checked before any EGL work, so a bad size fails early with a message that names the allowed
    // range.
    if (!isUsableWindowSize(width, height)) {
        std::cout << "Cannot render " << width << " x " << height << " pixels: each side must be from 1 to "
                  << largestWindowSide << std::endl;
        return nullptr;
    }
    std::unique_ptr<SurfacelessContext> context = SurfacelessContext::create();
    if (!context) {
        return nullptr;
    }
    // The surface takes over the context, so dropping an incomplete surface also ends the context
    // and its display.
    auto surface = std::make_unique<OffscreenSurface>(std::move(context), width, height);
    if (!surface->complete()) {
        std::cout << "Cannot render " << width << " x " << height << " pixels off screen" << std::endl;
        return nullptr;
    }
    return surface;
}

}  // namespace velmora
