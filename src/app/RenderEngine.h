// The render thread's body: opens the window and the OpenGL context, creates the
// scene, starts the song, then updates and renders frames until the window is
// closed or the song is over.
#pragma once

#include <future>

namespace velmora {

class RenderEngine {
public:
    // Fulfils `result` exactly once: -1 when initialisation failed, 0 otherwise
    // (before the first frame).
    void run(std::promise<int> result);

    // 0 when the window, context, scene and song are ready; -1 otherwise, after
    // printing why.
    int init();

    // Song clock, Escape, and the per-frame animation.
    void update();

    // Composes and presents one frame.
    void render();

    double startTime;
    double songLength;
    double currentTime;
    double lastFrameTime;

private:
    int startMusic();
    void advanceClock();
};

}  // namespace velmora
