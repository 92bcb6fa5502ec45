#include "app/RenderEngine.h"

#include "core/Clock.h"
#include "core/Settings.h"
#include "core/SharedState.h"
#include "core/SongClock.h"
#include "platform/InputCallbacks.h"
#include "platform/Window.h"
#include "render/RenderTarget.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <iostream>
#include <new>
#include <string>

namespace velmora {

RenderEngine::~RenderEngine()
{
    shutdown();
}

int RenderEngine::run()
{
    int status = -1;
    try {
        status = init();
        while (status == 0 && !quit.load() && progress.load() < 1.0) {
            update();
            render();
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
        quit.store(true);
    }
    shutdown();
    return status;
}

int RenderEngine::init()
{
    show_.emplace(settings);
    window_ = openWindow(settings, show_->camera());
    if (window_ == nullptr) {
        return -1;
    }
    show_->createFrame(settings.width, settings.height);
    startQuality();
    return startMusic();
}

void RenderEngine::startQuality()
{
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = renderer != nullptr ? renderer : "an unknown renderer";
    std::cout << "Rendering with " << name << " at quality " << qualityName(settings.quality) << std::endl;
    if (settings.quality.automatic) {
        governor_.emplace(settings.targetFps);
        return;
    }
    show_->renderer().setQuality(settings.quality.level, 1.0f);
    const bool software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                          name.find("Software") != std::string::npos;
    if (software && settings.quality.level == QualityLevel::Full) {
        std::cout << "The frames are drawn in software: quality = auto under [render] in " << settingsPath
                  << " plays smoothly" << std::endl;
    }
}

void RenderEngine::governQuality()
{
    if (!governor_) {
        return;
    }
    const RenderQuality before = governor_->current();
    const RenderQuality next = governor_->update(renderDeltaTime.load());
    show_->renderer().setQuality(next.level, next.scale);
    if (next.level != before.level) {
        std::cout << "Quality " << qualityRow(next.level).name << " (was " << qualityRow(before.level).name
                  << "), to hold " << settings.targetFps << " frames a second" << std::endl;
    }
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
    governQuality();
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
