#include "app/RenderEngine.h"

#include "core/Clock.h"
#include "core/Settings.h"
#include "core/SharedState.h"
#include "core/SongClock.h"
#include "platform/InputCallbacks.h"
#include "platform/Window.h"

#include <GLFW/glfw3.h>

#include <iostream>

namespace velmora {

RenderEngine::~RenderEngine()
{
    shutdown();
}

void RenderEngine::run(std::promise<int> result)
{
    if (init() != 0) {
        // Nothing else would ever end the simulation loop: the song never
        // started, so the song position stays at 0.
        quit.store(true);
        shutdown();
        result.set_value(-1);
        return;
    }
    result.set_value(0);
    while (!quit.load() && progress.load() < 1.0) {
        update();
        render();
    }
    shutdown();
}

int RenderEngine::init()
{
    show_.emplace(settings);
    window_ = openWindow(settings, show_->camera());
    if (window_ == nullptr) {
        return -1;
    }
    show_->createFrame(settings.width, settings.height);
    return startMusic();
}

int RenderEngine::startMusic()
{
    soundEngine_ = SoundEngine::create();
    music_ = soundEngine_->play2D(songPath, false, false, true);
    if (music_ == nullptr || music_->getPlayLength() == 0) {
        // Without a length there is no song clock to run on.
        std::cout << "Failed to play the song '" << songPath << "'" << std::endl;
        return -1;
    }
    soundEngine_->setSoundVolume(settings.musicTheme ? 1.0f : 0.0f);
    songLength_ = songLengthSeconds(music_->getPlayLength());
    progress.store(0.0);
    music_->setPlaybackSpeed(1.0f);
    music_->setPlayPosition(static_cast<std::uint32_t>(songLength_ * startOffset * 1000.0));
    startTime_ = clock::now() - songLength_ * startOffset;
    lastFrameTime_ = startTime_;
    return 0;
}

void RenderEngine::advanceClock()
{
    currentTime_ = clock::now();
    renderDeltaTime.store(currentTime_ - lastFrameTime_);
    lastFrameTime_ = currentTime_;
    frameTime.store(currentTime_);
    progress.store(songProgress(currentTime_, startTime_, songLength_));
}

void RenderEngine::update()
{
    quit.store(glfwWindowShouldClose(window_) != 0);
    advanceClock();
    if (glfwGetKey(window_, GLFW_KEY_ESCAPE) == GLFW_PRESS) {
        glfwSetWindowShouldClose(window_, GLFW_TRUE);
    }
    show_->update(ShowStep{.songPosition = progress.load(),
                           .clockTime = frameTime.load(),
                           .deltaTime = renderDeltaTime.load(),
                           .keys = pollMovementKeys(window_),
                           .width = settings.width,
                           .height = settings.height});
}

void RenderEngine::render()
{
    show_->compose();
    glfwSwapBuffers(window_);
    glfwPollEvents();
}

void RenderEngine::shutdown()
{
    // GPU objects must go while their context is still current.
    if (show_) {
        show_->releaseFrame();
    }
    music_ = nullptr;
    soundEngine_.reset();
    closeWindow();
    window_ = nullptr;
}

}  // namespace velmora
