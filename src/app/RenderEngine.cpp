#include "app/RenderEngine.h"

#include "camera/AutomaticCamera.h"
#include "camera/FreeCamera.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "core/SharedState.h"
#include "core/SongClock.h"
#include "core/Timeline.h"
#include "platform/Console.h"
#include "platform/GlfwClock.h"
#include "platform/InputCallbacks.h"
#include "platform/Window.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <iostream>
#include <mutex>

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
    if (openWindow() != 0) {
        return -1;
    }
    createScene();
    return startMusic();
}

int RenderEngine::openWindow()
{
    if (wantsAutomaticCamera(settings)) {
        camera_ = std::make_unique<AutomaticCamera>();
    } else {
        camera_ = std::make_unique<FreeCamera>();
    }

    if (glfwInit() == GLFW_TRUE) {
        glfwClockStarted();
    }
    glfwUp_ = true;
    setWindowHints();
    window_ = createWindow(settings);
    if (window_ == nullptr) {
        std::cout << "Failed to create GLFW window" << std::endl;
        shutdown();
        return -1;
    }
    glfwMakeContextCurrent(window_);
    registerInputCallbacks(window_, *camera_);
    if (gladLoadGL(glfwGetProcAddress) == 0) {
        std::cout << "Failed to initialize GLAD" << std::endl;
        return -1;
    }
    glfwSetInputMode(window_, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
    // Keys are polled once a frame: a tap shorter than a slow frame would
    // otherwise be missed (Escape on a software renderer, say).
    glfwSetInputMode(window_, GLFW_STICKY_KEYS, GLFW_TRUE);
    showConsoleWindow(settings.console);
    setContextDefaults();
    return 0;
}

void RenderEngine::createScene()
{
    std::vector<glm::vec3> standingBricks;
    {
        const std::lock_guard lock(brickPositionsMutex);
        standingBricks = brickPositions;
    }
    renderer_.emplace(settings.width, settings.height, standingBricks);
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
    camera_->processKeyboard(pollMovementKeys(window_), renderDeltaTime.load());
    camera_->update();

    const int fountainBursts = scene_.advance(progress.load());
    const SimulationTake take = takeFromSimulation(frameTime.load());
    renderer_->update(take, fountainBursts, static_cast<float>(renderDeltaTime.load()));
    frame_ = makeFrameInputs(take);
}

FrameInputs RenderEngine::makeFrameInputs(const SimulationTake& take)
{
    FrameInputs frame;
    frame.width = settings.width;
    frame.height = settings.height;
    frame.view = camera_->viewMatrix();
    frame.projection = sceneProjection(aspectRatio_.update(frame.width, frame.height));
    frame.cameraPosition = camera_->position;
    frame.songPosition = progress.load();
    frame.brickLevel = brickLevel(frame.songPosition);
    frame.grayness = transitionGrayness;
    frame.sun = scene_.sun();
    frame.spotLights = scene_.spotLights();
    frame.spotLightsOn = scene_.spotLightsOn();
    frame.bricksVisible = bricksVisible(frame.songPosition);
    frame.ballAndPaddleVisible = ballAndPaddleVisible(frame.songPosition);
    frame.brickCount = take.brickCount;
    frame.ballPosition = take.ballPosition;
    frame.paddlePosition = take.paddlePosition;
    frame.wallRipples = take.wallRipples;
    return frame;
}

void RenderEngine::render()
{
    composeFrame();
    glfwSwapBuffers(window_);
    glfwPollEvents();
}

void RenderEngine::composeFrame()
{
    renderer_->render(frame_);
}

void RenderEngine::shutdown()
{
    // GPU objects must go while their context is still current.
    renderer_.reset();
    music_ = nullptr;
    soundEngine_.reset();
    if (glfwUp_) {
        glfwClockStopping();
        glfwTerminate();
        glfwUp_ = false;
        window_ = nullptr;
    }
}

}  // namespace velmora
