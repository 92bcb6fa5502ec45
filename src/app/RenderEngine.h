// The render thread's body: opens the window and the OpenGL context, creates the
// scene, starts the song, then updates and renders frames until the window is
// closed or the song is over. Everything it creates it owns, and releases
// before the thread ends: the frame while its context is still current, then
// the song, then the window.
#pragma once

#include "audio/SoundEngine.h"
#include "core/FrameRateGovernor.h"
#include "frame/Show.h"

#include <memory>
#include <optional>

struct GLFWwindow;

namespace velmora {

// What the program prints when an allocation fails, before its failure exit.
inline constexpr const char* outOfMemoryLine = "Out of memory: the show cannot go on";

class RenderEngine {
public:
    RenderEngine() = default;
    RenderEngine(const RenderEngine&) = delete;
    RenderEngine& operator=(const RenderEngine&) = delete;
    ~RenderEngine();

    // Runs the show to its end. 0 after a normal end (the song over, the
    // window closed, Escape); -1 when initialisation failed or the frame
    // could not go on (a target that cannot be made, out of memory), after
    // printing why in one line.
    int run();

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
    // Says which renderer draws and at what quality, and sets the quality.
    void startQuality();
    // In `auto`: the last frame's time to the governor, its choice to the frame.
    void governQuality();

    std::optional<Show> show_;
    std::optional<FrameRateGovernor> governor_;
    GLFWwindow* window_ = nullptr;
    std::unique_ptr<SoundEngine> soundEngine_;
    Sound* music_ = nullptr;  // owned by soundEngine_

    double startTime_ = 0.0;
    double songLength_ = 0.0;
    double currentTime_ = 0.0;
    double lastFrameTime_ = 0.0;
};

}  // namespace velmora
