// The render thread's body: opens the window and the OpenGL context, creates the
// scene, starts the song, then updates and renders frames until the window is
// closed or the song is over. Everything it creates it owns, and releases
// before the thread ends: the frame while its context is still current, then
// the song, then the window.
#pragma once

#include "audio/SoundEngine.h"
#include "frame/Show.h"

#include <future>
#include <memory>
#include <optional>

struct GLFWwindow;

namespace velmora {

class RenderEngine {
public:
    RenderEngine() = default;
    RenderEngine(const RenderEngine&) = delete;
    RenderEngine& operator=(const RenderEngine&) = delete;
    ~RenderEngine();

    // Fulfils `result` exactly once: -1 when initialisation failed, 0 otherwise
    // (before the first frame).
    void run(std::promise<int> result);

private:
    // 0 when the window, context, scene and song are ready; -1 otherwise, after
    // printing why.
    int init();
    // Starts the song and the song clock from the clock's current reading;
    // -1 when the song cannot be played (it has no length to run on).
    int startMusic();
    // The song clock, the window's close request and Escape, then the show.
    void update();
    // Composes and presents one frame.
    void render();
    // Releases the frame, the song and the window, in that order; safe to
    // call more than once.
    void shutdown();
    void advanceClock();

    std::optional<Show> show_;
    GLFWwindow* window_ = nullptr;
    std::unique_ptr<SoundEngine> soundEngine_;
    Sound* music_ = nullptr;  // owned by soundEngine_

    double startTime_ = 0.0;
    double songLength_ = 0.0;
    double currentTime_ = 0.0;
    double lastFrameTime_ = 0.0;
};

}  // namespace velmora
