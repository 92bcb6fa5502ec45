#include "app/RenderEngine.h"

#include "camera/FlightPaths.h"
#include "core/Clock.h"
#include "core/DelayedNotice.h"
#include "core/Settings.h"
#include "core/ShowStatus.h"
#include "core/SongClock.h"
#include "frame/LeadIn.h"
#include "platform/InputCallbacks.h"
#include "platform/Window.h"
#include "render/RenderTarget.h"
#include "simulation/LogicEngine.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace velmora {

RenderEngine::RenderEngine(GameExchange& exchange, Settings& chosen, StartPoint start, bool progressLines,
                           const StopSignals* stop)
    : exchange_(exchange),
      settings_(chosen),
      start_(start),
      progressLines_(progressLines),
      stop_(stop)
{}

RenderEngine::~RenderEngine()
{
    shutdown();
}

int RenderEngine::run()
{
    int status = -1;
    try {
        status = init();
        while (status == 0 && !exchange_.quit.load() && !stopAsked() && exchange_.progress.load() < 1.0) {
            const double began = exchange_.clock.now();
            update();
            render();
            holdFrameRate(began);
        }
    } catch (const FrameTargetError& error) {
        std::cout << error.what() << std::endl;
        status = -1;
    } catch (const std::bad_alloc&) {
        std::cout << outOfMemoryLine << std::endl;
        status = -1;
    }
    if (status != 0) {
        // Nothing else would end the simulation loop: the song may never
        // have started, so the song position may stay below 1.
        exchange_.quit.store(true);
    } else if (progressLines_ && exchange_.progress.load() >= 1.0) {
        std::cout << showEndLine << std::endl;
    }
    shutdown();
    return status;
}

int RenderEngine::init()
{
    if (openSong() != 0) {
        return -1;
    }
    show_.emplace(settings_, exchange_);
    input_.steer(show_->camera());
    input_.followSize(settings_);
    glfw_.emplace(exchange_.clock);
    window_ = openWindow(settings_, input_, *glfw_);
    if (window_ == nullptr) {
        return -1;
    }
    show_->createFrame(settings_.width, settings_.height);
    shaderReloader_.emplace(show_->renderer().programs());
    startQuality();
    startSong();
    return 0;
}

void RenderEngine::startQuality()
{
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = renderer != nullptr ? renderer : "an unknown renderer";
    std::cout << "Rendering with " << name << " at quality " << qualityName(settings_.quality) << std::endl;
    if (settings_.quality.automatic) {
        governor_.emplace(settings_.targetFps);
        return;
    }
    show_->renderer().setQuality(settings_.quality.level, 1.0f);
    const bool software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                          name.find("Software") != std::string::npos;
    if (software && settings_.quality.level == QualityLevel::Full) {
        std::cout << "The frames are drawn in software: quality = auto under [render] in " << settingsPath
                  << " plays smoothly" << std::endl;
    }
}

void RenderEngine::holdFrameRate(double began)
{
    const double drawn = exchange_.clock.now();
    lastFrameWork_ = drawn - began;
    if (settings_.maxFps <= 0) {
        return;
    }
    const double wait = began + 1.0 / settings_.maxFps - drawn;
    if (wait > 0.0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
}

void RenderEngine::governQuality()
{
    if (!governor_) {
        return;
    }
    const RenderQuality before = governor_->current();
    // Capped, a frame lasts at least the cap's interval: the governor judges
    // the time the frame took to draw, not the time it was held.
    const double frameSeconds = settings_.maxFps > 0 ? lastFrameWork_ : exchange_.renderDeltaTime.load();
    const RenderQuality next = governor_->update(frameSeconds, lastFrameSpiked_ ? FrameRateGovernor::Frame::KnownSpike
                                                                                : FrameRateGovernor::Frame::Usual);
    show_->renderer().setQuality(next.level, next.scale);
    if (next.level != before.level) {
        std::cout << "Quality " << qualityRow(next.level).name << " (was " << qualityRow(before.level).name
                  << "), to hold " << settings_.targetFps << " frames a second" << std::endl;
    }
}

int RenderEngine::openSong()
{
    soundEngine_ = SoundEngine::create();
    music_ = soundEngine_->play2D(songPath, false, true, true);
    if (music_ == nullptr || music_->getPlayLength() == 0) {
        // Without a length there is no song clock to run on.
        std::cout << "Failed to play the song '" << songPath << "'" << std::endl;
        return -1;
    }
    soundEngine_->setSoundVolume(settings_.musicTheme ? 1.0f : 0.0f);
    songLength_ = songLengthSeconds(music_->getPlayLength());
    for (const CameraPath& shot : prepareFlight(flightTable)) {
        shotStarts_.push_back(static_cast<double>(shot.front().time));
    }
    const std::optional<double> start = startFraction(start_, songLength_, shotStarts_);
    if (!start) {
        if (start_.kind == StartPoint::Kind::Shot) {
            std::cout << "There is no shot " << start_.value << ": the shots are 0 to " << shotStarts_.size() - 1
                      << std::endl;
        } else {
            std::cout << "The start " << minutesAndSeconds(start_.value) << " is past the song's end, "
                      << minutesAndSeconds(songLength_) << std::endl;
        }
        return -1;
    }
    startFraction_ = *start;
    return 0;
}

void RenderEngine::startSong()
{
    {
        // The driver builds a program's code at its first use: seconds for
        // all of them on a software rasterizer.
        const DelayedNotice preparing(std::chrono::seconds(1), [] { std::cout << preparingLine << std::endl; });
        show_->warmUp();
        if (startFraction_ > 0.0) {
            startFraction_ = leadShowTo(exchange_, *show_, startFraction_, songLength_,
                                        LeadInSize{settings_.width, settings_.height});
            input_.steer(show_->camera());
            std::cout << "Starting at " << minutesAndSeconds(startFraction_ * songLength_) << " of "
                      << minutesAndSeconds(songLength_) << std::endl;
        }
        drawFirstFrame();
    }
    musicPlayer_.emplace(*music_);
    transport_.emplace(songLength_, *musicPlayer_);
    transport_->start(startFraction_, exchange_.clock.now());
    // The first frame's step is from now, wherever the song starts.
    lastFrameTime_ = exchange_.clock.now();
    statusAt_ = exchange_.clock.now();
    progressAt_ = statusAt_;
    if (progressLines_) {
        std::cout << "The show lasts " << minutesAndSeconds(songLength_) << ", the song's length" << std::endl;
    }
    if (start_.paused) {
        togglePause();  // held on the first frame, which is on screen
    }
}

void RenderEngine::drawFirstFrame()
{
    // Drawn before the song starts, the first picture is the start's, and
    // the opening is seen from its first moment. The game waits meanwhile.
    exchange_.gameHeld.store(true);
    exchange_.progress.store(startFraction_);
    const double now = exchange_.clock.now();
    exchange_.frameTime.store(now);
    exchange_.renderDeltaTime.store(0.0);
    show_->update(ShowStep{.songPosition = startFraction_,
                           .clockTime = now,
                           .deltaTime = 0.0,
                           .keys = {},
                           .paused = false,
                           .width = settings_.width,
                           .height = settings_.height});
    if (governor_) {
        // The first frame drawn once at full quality, its programs built:
        // its time says where `auto` starts, so the show does not open at
        // full to drop seconds later.
        const double began = exchange_.clock.now();
        show_->compose();
        glFinish();
        const RenderQuality start = governor_->startFrom(exchange_.clock.now() - began);
        show_->renderer().setQuality(start.level, start.scale);
        if (start.level != QualityLevel::Full) {
            std::cout << "Quality " << qualityRow(start.level).name << " (was full), to hold " << settings_.targetFps
                      << " frames a second" << std::endl;
        }
    }
    render();
    glFinish();  // drawn, not only queued
    exchange_.gameHeld.store(false);
}

void RenderEngine::seekTo(double target)
{
    const double landing =
        leadShowTo(exchange_, *show_, target, songLength_, LeadInSize{settings_.width, settings_.height});
    input_.steer(show_->camera());  // the scripted camera may be a new one
    const double now = exchange_.clock.now();
    transport_->seekTo(landing, now);
    exchange_.frameTime.store(now);
    std::cout << "Seek to " << minutesAndSeconds(landing * songLength_) << " (shot " << shotAt(landing, shotStarts_)
              << ")" << std::endl;
}

void RenderEngine::showStatus(bool now)
{
    ++framesSinceStatus_;
    const double elapsed = exchange_.clock.now() - statusAt_;
    if (!now && elapsed < 0.25) {
        return;
    }
    if (!now && elapsed > 0.0) {
        framesPerSecond_ = framesSinceStatus_ / elapsed;
    }
    framesSinceStatus_ = 0;
    statusAt_ = exchange_.clock.now();
    const double position = exchange_.progress.load();
    const std::string title = statusTitle(settings_.title, position * songLength_, songLength_,
                                          shotAt(position, shotStarts_), transport_->paused(), framesPerSecond_);
    glfwSetWindowTitle(window_, title.c_str());
    // Whole lines, so the program's other lines never land inside one.
    constexpr double progressInterval = 10.0;
    if (progressLines_ && statusAt_ - progressAt_ >= progressInterval && isatty(STDOUT_FILENO) != 0) {
        progressAt_ = statusAt_;
        std::cout << statusTitle("Playing", position * songLength_, songLength_, shotAt(position, shotStarts_),
                                 transport_->paused(), framesPerSecond_)
                  << std::endl;
    }
}

void RenderEngine::advanceClock()
{
    currentTime_ = exchange_.clock.now();
    exchange_.renderDeltaTime.store(currentTime_ - lastFrameTime_);
    lastFrameTime_ = currentTime_;
    if (transport_->paused()) {
        return;  // the song's time stands: the frame's clock and the song position with it
    }
    exchange_.frameTime.store(currentTime_);
    exchange_.progress.store(transport_->position(currentTime_));
}

void RenderEngine::MusicPlayer::playFrom(double seconds)
{
    music_.setPlaybackSpeed(1.0f);
    music_.setPlayPosition(static_cast<std::uint32_t>(seconds * 1000.0));
}

void RenderEngine::MusicPlayer::setPaused(bool paused)
{
    music_.setIsPaused(paused);
}

void RenderEngine::togglePause()
{
    const std::string at = minutesAndSeconds(exchange_.progress.load() * songLength_);
    if (!transport_->paused()) {
        transport_->pause(exchange_.clock.now());
        exchange_.gameHeld.store(true);
        std::cout << "Paused at " << at << std::endl;
        return;
    }
    // The clock and the song go on from the position they stopped at, so
    // picture and sound stay together.
    transport_->resume(exchange_.clock.now());
    exchange_.gameHeld.store(false);
    std::cout << "Playing from " << at << std::endl;
}

void RenderEngine::toggleFreeCamera()
{
    const double position = exchange_.progress.load();
    const bool free = show_->toggleFreeCamera(position);
    input_.steer(show_->camera());
    const std::string at =
        minutesAndSeconds(position * songLength_) + " (shot " + std::to_string(shotAt(position, shotStarts_)) + ")";
    std::cout << (free ? "Free camera from the scripted view at " : "Scripted camera at ") << at << std::endl;
}

bool RenderEngine::reloadShaders()
{
    // Often enough that a saved file shows within about a second; each look
    // is one stat per file.
    constexpr double lookInterval = 0.25;
    std::vector<std::string> said;
    if (input_.takeReloadRequests() > 0) {
        said = shaderReloader_->reloadAll();
        shadersLookedAt_ = exchange_.clock.now();
    } else if (exchange_.clock.now() - shadersLookedAt_ >= lookInterval) {
        said = shaderReloader_->reloadChanged();
        shadersLookedAt_ = exchange_.clock.now();
    }
    for (const std::string& line : said) {
        std::cout << line << std::endl;
    }
    return !said.empty();
}

void RenderEngine::update()
{
    exchange_.quit.store(glfwWindowShouldClose(window_) != 0 || stopAsked());
    advanceClock();
    const bool rebuilt = reloadShaders();
    // Each seek from the song position of the poll that took its key, not
    // from this frame's: a frame held by maxFps starts later than the poll,
    // and a Page Down taken just before a cut must land on that cut.
    const std::vector<double> landings = seekLandings(input_.takeSeekRequests(), songLength_, shotStarts_);
    for (const double landing : landings) {
        seekTo(landing);
    }
    const int toggles = input_.takePauseToggles();
    for (int k = 0; k < toggles; ++k) {
        togglePause();
    }
    const int cameraToggles = input_.takeCameraToggles();
    for (int k = 0; k < cameraToggles; ++k) {
        toggleFreeCamera();
    }
    showStatus(toggles > 0 || !landings.empty());
    governQuality();
    // A seek's frame is its landing as the lead-in left it: no time has
    // passed for the particles since.
    show_->update(ShowStep{.songPosition = exchange_.progress.load(),
                           .clockTime = exchange_.frameTime.load(),
                           .deltaTime = landings.empty() ? exchange_.renderDeltaTime.load() : 0.0,
                           .keys = pollMovementKeys(window_),
                           .paused = transport_->paused(),
                           .width = settings_.width,
                           .height = settings_.height});
    // What makes this frame slow for a moment, not the machine: a lead-in, a
    // resume, a rebuilt program, the upload of a drop's fountains.
    const std::vector<ParticleRequest>& launched = show_->newParticles();
    lastFrameSpiked_ = !landings.empty() || toggles > 0 || rebuilt ||
                       std::any_of(launched.begin(), launched.end(),
                                   [](const ParticleRequest& request) { return request.mode == fountainMode; });
}

void RenderEngine::render()
{
    show_->compose();
    glfwSwapBuffers(window_);
    // The keys taken in this poll were pressed at this song position (before
    // the song starts, at its start).
    input_.songAt(transport_ ? transport_->position(exchange_.clock.now()) : startFraction_);
    glfwPollEvents();
}

void RenderEngine::shutdown()
{
    // GPU objects must go while their context is still current.
    shaderReloader_.reset();
    if (show_) {
        show_->releaseFrame();
    }
    transport_.reset();
    musicPlayer_.reset();
    music_ = nullptr;
    soundEngine_.reset();
    glfw_.reset();  // the window goes with GLFW
    window_ = nullptr;
}

}  // namespace velmora
