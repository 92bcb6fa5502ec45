#include "app/RenderEngine.h"

#include "app/Clock.h"
#include "app/Console.h"
#include "app/RenderObjects.h"
#include "app/Settings.h"
#include "app/SharedState.h"
#include "app/SongClock.h"
#include "camera/InputCallbacks.h"
#include "render/GraphicsContext.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <iostream>

namespace velmora {

GLFWwindow* window = nullptr;
std::unique_ptr<SoundEngine> soundEngine;
Sound* music = nullptr;

void RenderEngine::run(std::promise<int> result)
{
    if (init() != 0) {
        // Nothing else would ever end the simulation loop: the song never
        // started, so the song position stays at 0.
        quit.store(true);
        result.set_value(-1);
        return;
    }
    result.set_value(0);
    while (!quit.load() && progress.load() < 1.0) {
        update();
        render();
    }
    clock::glfwStopping();
    glfwTerminate();
}

int RenderEngine::init()
{
    // The camera is chosen from the settings (wantsAutomaticCamera) once the
    // camera family exists; until then the view is fixed.

    if (glfwInit() == GLFW_TRUE) {
        clock::glfwStarted();
    }
    setWindowHints();
    window = createWindow(settings);
    if (window == nullptr) {
        std::cout << "Failed to create GLFW window" << std::endl;
        clock::glfwStopping();
        glfwTerminate();
        return -1;
    }
    glfwMakeContextCurrent(window);
    registerInputCallbacks(window);
    if (gladLoadGL(glfwGetProcAddress) == 0) {
        std::cout << "Failed to initialize GLAD" << std::endl;
        return -1;
    }
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
    showConsoleWindow(settings.console);
    setGlobalGraphicsState();

    return startMusic();
}

int RenderEngine::startMusic()
{
    soundEngine = SoundEngine::create();
    music = soundEngine->play2D(songPath, false, false, true);
    if (music == nullptr || music->getPlayLength() == 0) {
        // Without a length there is no song clock to run on.
        std::cout << "Failed to play the song '" << songPath << "'" << std::endl;
        return -1;
    }
    soundEngine->setSoundVolume(settings.musicTheme ? 1.0f : 0.0f);
    songLength = songLengthSeconds(music->getPlayLength());
    progress.store(0.0);
    music->setPlaybackSpeed(1.0f);
    music->setPlayPosition(static_cast<std::uint32_t>(songLength * startOffset * 1000.0));
    startTime = clock::now() - songLength * startOffset;
    lastFrameTime = startTime;
    return 0;
}

void RenderEngine::advanceClock()
{
    currentTime = clock::now();
    renderDeltaTime.store(currentTime - lastFrameTime);
    lastFrameTime = currentTime;
    frameTime.store(currentTime);
    progress.store(songProgress(currentTime, startTime, songLength));
}

void RenderEngine::update()
{
    quit.store(glfwWindowShouldClose(window) != 0);
    advanceClock();
    if (glfwGetKey(window, GLFW_KEY_ESCAPE) == GLFW_PRESS) {
        glfwSetWindowShouldClose(window, GLFW_TRUE);
    }
    previousProgress = static_cast<float>(progress.load());
}

void RenderEngine::render()
{
    clearFrame();
    glfwSwapBuffers(window);
    glfwPollEvents();
}

}  // namespace velmora
