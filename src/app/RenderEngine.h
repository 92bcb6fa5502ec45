// The render thread's body: opens the window and the OpenGL context, creates the
// scene, starts the song, then updates and renders frames until the window is
// closed or the song is over. Everything it creates it owns, and releases
// before the thread ends: the frame while its context is still current, then
// the song, then the window.
#pragma once

#include "audio/SoundEngine.h"
#include "core/FrameRateGovernor.h"
#include "core/GameExchange.h"
#include "core/Settings.h"
#include "core/SongTransport.h"
#include "core/StartPoint.h"
#include "frame/Show.h"
#include "platform/InputCallbacks.h"
#include "platform/StopSignals.h"
#include "platform/Window.h"
#include "render/ShaderReloader.h"

#include <memory>
#include <optional>
#include <vector>

struct GLFWwindow;

namespace velmora {

// What the program prints when an allocation fails, before its failure exit.
inline constexpr const char* outOfMemoryLine = "Out of memory: the show cannot go on";
// With --progress, what the program says when the song is over, before it
// closes its window.
inline constexpr const char* showEndLine = "The song is over: the show ends";

class RenderEngine {
public:
    // The show of the game `exchange` holds, which the render thread shares
    // with the simulation thread. The show starts at `start` (the song's
    // beginning unless told).
    // `progressLines`: say the show's length as it starts, on a terminal
    // where it is every ten seconds, and its end with the song (./run.sh
    // asks for it).
    // `stop` (if given) ends the show at the next frame once a stop signal
    // came.
    // `chosen`: the settings read for the run; the render thread's own from
    // here on (it rewrites the size for full screen and on a resize).
    RenderEngine(GameExchange& exchange, Settings& chosen, StartPoint start = {}, bool progressLines = false,
                 const StopSignals* stop = nullptr);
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
    // Opens the song, paused, and finds where the show starts in it; -1 when
    // the song cannot be played (it has no length to run on) or the start is
    // past its end, after saying so. Before the window opens.
    int openSong();
    // The game replayed to the start and its first frame on screen, then the
    // song and the song clock from there, from the clock's current reading.
    void startSong();
    // The start's frame, drawn and shown while the song and the game wait
    // (saying so when that takes more than a second).
    void drawFirstFrame();
    // The song clock, the window's close request (Escape closes it) and the
    // pause key, then the show.
    void update();
    // Composes and presents one frame.
    void render();
    // Releases the frame, the song and the window, in that order; safe to
    // call more than once.
    void shutdown();
    void advanceClock();
    // P: the song, its clock, the game and the particles stop, or go on from
    // where they stopped; the free camera flies either way.
    void togglePause();
    // F: the scripted camera, or a free camera from its view; says which.
    void toggleFreeCamera();
    // The window's title says where the show is, a few times a second and
    // at once on a pause.
    void showStatus(bool now);
    // The show at song fraction `target`, as an uninterrupted run would have
    // it there: the game replayed, the camera, the lights and the song
    // moved; paused or playing as before.
    void seekTo(double target);
    // The shader files a few times a second, and F5: every program built
    // from a changed file is rebuilt before the frame is drawn. True when
    // something was rebuilt (or failed to be).
    bool reloadShaders();
    // Says which renderer draws and at what quality, and sets the quality.
    void startQuality();
    // In `auto`: the last frame's time to the governor, its choice to the frame.
    void governQuality();
    // With a frame cap ([render] maxFps), waits out the rest of the frame
    // begun at `began`.
    void holdFrameRate(double began);

    bool stopAsked() const { return stop_ != nullptr && stop_->received() != 0; }

    // The music as the transport sees it.
    class MusicPlayer : public SongPlayer {
    public:
        explicit MusicPlayer(Sound& music) : music_(music) {}
        void playFrom(double seconds) override;
        void setPaused(bool paused) override;

    private:
        Sound& music_;
    };

    GameExchange& exchange_;
    Settings& settings_;
    std::optional<Show> show_;
    std::optional<FrameRateGovernor> governor_;
    std::optional<ShaderReloader> shaderReloader_;  // over the frame's programs
    double shadersLookedAt_ = 0.0;                  // the clock's reading at the last look
    WindowInput input_;                             // the window's callbacks work on it
    std::optional<GlfwLibrary> glfw_;
    GLFWwindow* window_ = nullptr;  // goes with glfw_
    std::unique_ptr<SoundEngine> soundEngine_;
    Sound* music_ = nullptr;                  // owned by soundEngine_
    std::optional<MusicPlayer> musicPlayer_;  // over music_
    std::optional<SongTransport> transport_;  // from the song's start on

    StartPoint start_;
    std::vector<double> shotStarts_;  // each shot's cut, a song fraction
    double statusAt_ = 0.0;           // the clock's reading at the title's last change
    int framesSinceStatus_ = 0;
    double framesPerSecond_ = 0.0;
    bool progressLines_ = false;
    const StopSignals* stop_ = nullptr;
    double progressAt_ = 0.0;     // the clock's reading at the last progress line
    double startFraction_ = 0.0;  // of the song
    double songLength_ = 0.0;
    double currentTime_ = 0.0;
    double lastFrameTime_ = 0.0;
    double lastFrameWork_ = 0.0;  // the last frame's update and render, in seconds
    // The last frame was slow for a reason of its own (a seek, a resume, a
    // rebuild, a drop's fountains): the governor does not judge it.
    bool lastFrameSpiked_ = false;
};

}  // namespace velmora
