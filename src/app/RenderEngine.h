// The render thread's body: opens the window and the OpenGL context, creates the
// scene, starts the song, then updates and renders frames until the window is
// closed or the song is over. Everything it creates it owns, and releases
// before the thread ends: the frame while its context is still current, then
// the song, then the window.
#pragma once

#include "audio/SoundEngine.h"
#include "camera/Camera.h"
#include "camera/Projection.h"
#include "core/FrameInputs.h"
#include "frame/Renderer.h"
#include "frame/SceneAnimation.h"

#include <future>
#include <memory>
#include <optional>

struct GLFWwindow;

namespace velmora {

inline constexpr const char* songPath = "../assets/Gumdrop-Ravik.mp3";

class RenderEngine {
public:
    RenderEngine() = default;
    RenderEngine(const RenderEngine&) = delete;
    RenderEngine& operator=(const RenderEngine&) = delete;
    ~RenderEngine();

    // Fulfils `result` exactly once: -1 when initialisation failed, 0 otherwise
    // (before the first frame).
    void run(std::promise<int> result);

    // 0 when the window, context, scene and song are ready; -1 otherwise, after
    // printing why.
    int init();

    // The start-up in its parts: the camera, the window and its context (-1
    // when they cannot be set up); then every GPU object of the scene.
    int openWindow();
    void createScene();
    // Starts the song and the song clock from the clock's current reading;
    // -1 when the song cannot be played (it has no length to run on).
    int startMusic();

    // Song clock, Escape, the camera, the scene's animation, the take from
    // the simulation and the frame's update steps; ends with this frame's
    // inputs built.
    void update();

    // Composes and presents one frame.
    void render();
    // Composes one frame into the window's back buffer, without presenting it.
    void composeFrame();

    // Releases the frame, the song and the window, in that order; safe to
    // call more than once.
    void shutdown();

    GLFWwindow* window() const { return window_; }
    Camera& camera() { return *camera_; }
    Renderer& renderer() { return *renderer_; }
    double songLength() const { return songLength_; }

private:
    void advanceClock();
    FrameInputs makeFrameInputs(const SimulationTake& take);

    std::unique_ptr<Camera> camera_;
    GLFWwindow* window_ = nullptr;
    bool glfwUp_ = false;
    SceneAnimation scene_;
    std::optional<Renderer> renderer_;
    std::unique_ptr<SoundEngine> soundEngine_;
    Sound* music_ = nullptr;  // owned by soundEngine_
    AspectRatio aspectRatio_;
    FrameInputs frame_;

    double startTime_ = 0.0;
    double songLength_ = 0.0;
    double currentTime_ = 0.0;
    double lastFrameTime_ = 0.0;
};

}  // namespace velmora
