// The show as the render thread steps it, without the window, the song or the
// clock: the camera, the scene's animation and the frame. Each update takes
// the song position and the clock reading, moves the camera, runs the
// timeline, takes the simulation's share of the game exchange, runs the
// frame's update steps and builds the frame's inputs; compose() then draws
// them. The demo's render thread, the stills renderer and the benchmarks all
// drive the show through this one object.
#pragma once

#include "camera/AutomaticCamera.h"
#include "camera/Camera.h"
#include "camera/FreeCamera.h"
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
    // Before the first update: every program the frame may run used once
    // (Renderer::warmUp), so no moment of the show waits for one.
    void warmUp() { renderer_->warmUp(frame_); }
    // Before the next update, once the game was replayed to song position
    // `position` (a start part-way through the song, or a seek): the lights
    // and the timeline stand where they would (the fountains of the song
    // before are not fired), the script flies its flight from the start again
    // to `position` (a free camera stays where it is), the frame takes
    // the bricks standing, and the particles and ripples in flight are
    // dropped. The camera may be a new object: take camera() again.
    void jumpTo(double position, double clockTime);

    // The key that flies from here: from the scripted camera, a free camera
    // that stands and looks where the last update left the script; from the
    // free camera, the script again, where the song is at `songPosition`
    // (made there when the show began free). The flight goes on under a free
    // camera taken from it, so the fades stay and the way back is the song's.
    // True when the free camera flies now. Take camera() again.
    bool toggleFreeCamera(double songPosition);
    bool flyingFree() const { return free_ != nullptr; }

    // The camera the frame sees: the free one when it flies, else the script.
    Camera& camera();
    Renderer& renderer() { return *renderer_; }

    // What the last update was given, what it made of it for the frame, and
    // the particle systems it started.
    const ShowStep& lastStep() const { return lastStep_; }
    const FrameInputs& frame() const { return frame_; }
    const std::vector<ParticleRequest>& newParticles() const { return newParticles_; }

private:
    GameExchange& exchange_;
    // The flight, flown on every update once there is one (the scripted
    // camera from the start, or the free camera from the start and then F).
    std::unique_ptr<AutomaticCamera> script_;
    std::unique_ptr<FreeCamera> free_;  // while the free camera flies
    SceneAnimation scene_;
    std::optional<Renderer> renderer_;
    AspectRatio aspectRatio_;
    FrameInputs frame_;
    ShowStep lastStep_;
    std::vector<ParticleRequest> newParticles_;
};

}  // namespace velmora
