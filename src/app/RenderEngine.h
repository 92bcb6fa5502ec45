// The render thread's body: opens the window and the OpenGL context, creates the
// scene, starts the song, then updates and renders frames until the window is
// closed or the song is over.
#pragma once

#include <glm/mat4x4.hpp>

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
    // Composes one frame into the window's back buffer, without presenting it.
    void composeFrame();

    // The start-up in its parts: window, context and drawing state (-1 when
    // they cannot be set up); then every GPU object of the scene.
    int openWindow();
    void createScene();
    // Releases the scene's GPU objects; the context must still be current.
    static void releaseScene();

    // The frame's passes, in their order.
    static void renderShadowPass(double songPosition);
    static void renderLitPass(const glm::mat4& view, const glm::mat4& projection, double songPosition);
    static void renderEffects(const glm::mat4& view, const glm::mat4& projection);
    static void resolveScene(int width, int height);
    static void postProcess(const glm::mat4& view, const glm::mat4& projection);

    // Starts the song and the song clock from the clock's current reading;
    // -1 when the song cannot be played (it has no length to run on).
    int startMusic();

    double startTime;
    double songLength;
    double currentTime;
    double lastFrameTime;

private:
    void advanceClock();
    // Four fountains rise outside the arena's corners.
    static void fountainBurst();
};

}  // namespace velmora
