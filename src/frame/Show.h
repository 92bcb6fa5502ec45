// The show as the render thread steps it, without the window, the song or the
// clock: the camera, the scene's animation and the frame. Each update takes
// the song position and the clock reading, moves the camera, runs the
// timeline, takes the simulation's share of the game exchange, runs the
// frame's update steps and builds the frame's inputs; compose() then draws
// them. The demo's render thread, the stills renderer and the benchmarks all
// drive the show through this one object.
#pragma once

#include "camera/Camera.h"
#include "camera/Projection.h"
#include "core/FrameInputs.h"
#include "core/GameExchange.h"
#include "core/Settings.h"
#include "effects/ParticleRecords.h"
#include "frame/Renderer.h"
#include "frame/SceneAnimation.h"

#include <memory>
#include <optional>
#include <vector>

namespace velmora {

// What one update of the show is given.
struct ShowStep {
    double songPosition = 0.0;  // the fraction of the song played
    double clockTime = 0.0;     // the clock's reading this frame, in seconds
    double deltaTime = 0.0;     // seconds since the previous update
    MovementKeys keys;          // the keys held (only the free camera moves by them)
    bool paused = false;        // the song stands still: only the free camera moves
    int width = 0;              // the window's framebuffer, in pixels
    int height = 0;
};

class Show {
public:
    // The camera the settings ask for: the scripted flight or the free camera.
    // The game is the one `exchange` holds; the show takes its share of it.
    Show(const Settings& chosen, GameExchange& exchange);

    // Every GPU object of the frame, sized width x height for good, with the
    // standing bricks as they are now. Needs the current context.
    void createFrame(int width, int height);
    // Releases them; the context must still be current.
    void releaseFrame();

    // Without a frame (before createFrame, or in the GL-free tests) the
    // show's logic still runs; only the frame's GL work is left out.
    void update(const ShowStep& step);
    // Draws the last update's frame into the window's back buffer.
    void compose();
    // Before the next update, once the game was replayed to song position
    // `position` (a start part-way through the song, or a seek): the lights
    // and the timeline stand where they would (the fountains of the song
    // before are not fired), the scripted camera flies its flight from the
    // start again (the next update brings it to `position`), the frame takes
    // the bricks standing, and the particles and ripples in flight are
    // dropped. The camera may be a new object: take camera() again.
    void jumpTo(double position, double clockTime);

    Camera& camera() { return *camera_; }
    Renderer& renderer() { return *renderer_; }

    // What the last update was given, what it made of it for the frame, and
    // the particle systems it started.
    const ShowStep& lastStep() const { return lastStep_; }
    const FrameInputs& frame() const { return frame_; }
    const std::vector<ParticleRequest>& newParticles() const { return newParticles_; }

private:
    GameExchange& exchange_;
    std::unique_ptr<Camera> camera_;
    bool automaticCamera_ = false;
    SceneAnimation scene_;
    std::optional<Renderer> renderer_;
    AspectRatio aspectRatio_;
    FrameInputs frame_;
    ShowStep lastStep_;
    std::vector<ParticleRequest> newParticles_;
};

}  // namespace velmora
