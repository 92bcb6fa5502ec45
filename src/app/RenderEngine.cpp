#include "app/RenderEngine.h"

#include "app/Clock.h"
#include "app/Console.h"
#include "app/RenderObjects.h"
#include "app/Settings.h"
#include "app/SharedState.h"
#include "app/SongClock.h"
#include "app/Timeline.h"
#include "camera/AutomaticCamera.h"
#include "camera/FreeCamera.h"
#include "camera/InputCallbacks.h"
#include "camera/Projection.h"
#include "effects/Bloom.h"
#include "effects/Compositor.h"
#include "effects/ForceField.h"
#include "effects/ParticleRecords.h"
#include "effects/ParticleSystem.h"
#include "effects/Skybox.h"
#include "effects/VoidSphere.h"
#include "lighting/LightingPass.h"
#include "lighting/Lights.h"
#include "lighting/ShadowMap.h"
#include "lighting/VolumetricLight.h"
#include "render/GraphicsContext.h"
#include "render/RenderTarget.h"
#include "render/SceneModels.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include <glm/gtc/matrix_transform.hpp>

#include <iostream>
#include <mutex>

namespace velmora {

std::unique_ptr<SoundEngine> soundEngine;
Sound* music = nullptr;
std::unique_ptr<Skybox> skybox;
std::unique_ptr<VoidSphere> voidSphere;
std::unique_ptr<ForceField> forceField;
std::unique_ptr<Compositor> compositor;
std::unique_ptr<Bloom> bloom;
std::unique_ptr<VolumetricLight> volumetricLight;
std::unique_ptr<LightingPass> lightingPass;
std::unique_ptr<ShadowMap> shadowMap;
std::unique_ptr<SceneModels> sceneModels;
std::unique_ptr<RenderTarget> sceneTarget;
std::unique_ptr<RenderTarget> compositeTarget;
std::vector<std::unique_ptr<ParticleSystem>> particleSystems;

namespace {

// What the frame shows along the song.
constexpr double bricksAppear = 0.11;
constexpr double ballAppears = 0.135;

AspectRatio aspectRatio;

}  // namespace

void RenderEngine::run(std::promise<int> result)
{
    if (init() != 0) {
        // Nothing else would ever end the simulation loop: the song never
        // started, so the song position stays at 0.
        quit.store(true);
        releaseScene();
        result.set_value(-1);
        return;
    }
    result.set_value(0);
    while (!quit.load() && progress.load() < 1.0) {
        update();
        render();
    }
    releaseScene();
    clock::glfwStopping();
    glfwTerminate();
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
        camera = std::make_unique<AutomaticCamera>();
    }
    if (!camera) {
        camera = std::make_unique<FreeCamera>();
    }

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
    // Keys are polled once a frame: a tap shorter than a slow frame would
    // otherwise be missed (Escape on a software renderer, say).
    glfwSetInputMode(window, GLFW_STICKY_KEYS, GLFW_TRUE);
    showConsoleWindow(settings.console);
    setGlobalGraphicsState();
    return 0;
}

void RenderEngine::createScene()
{
    skybox = std::make_unique<Skybox>();
    directionalLight = std::make_unique<DirectionalLight>();
    std::array<SpotLight, spotLightCount> spots = makeSpotLights();
    for (std::size_t i = 0; i < spots.size(); ++i) {
        spotLights[i] = std::make_unique<SpotLight>(spots[i]);
    }
    voidSphere = std::make_unique<VoidSphere>();
    forceField = std::make_unique<ForceField>();
    compositor = std::make_unique<Compositor>();
    bloom = std::make_unique<Bloom>();
    volumetricLight = std::make_unique<VolumetricLight>();
    const auto width = static_cast<GLuint>(settings.width);
    const auto height = static_cast<GLuint>(settings.height);
    lightingPass = std::make_unique<LightingPass>(width, height);
    shadowMap = std::make_unique<ShadowMap>();
    sceneModels = std::make_unique<SceneModels>();
    sceneTarget = std::make_unique<RenderTarget>(width, height, GL_RGBA16F, GL_FLOAT, false);
    compositeTarget = std::make_unique<RenderTarget>(width, height, GL_RGBA16F, GL_FLOAT, false);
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
    camera->processKeyboard();
    camera->update();

    const double p = progress.load();
    const TimelineStep timeline = runTimeline(previousProgress, p, spotLightsOn);
    spotLightsOn = timeline.spotLightsOn;
    for (int burst = 0; burst < timeline.fountainBursts; ++burst) {
        fountainBurst();
    }

    animateSun(*directionalLight, p);
    for (const auto& light : spotLights) {
        animateSpotLight(*light, p);
    }

    sceneModels->ball->modelMatrix = glm::translate(glm::mat4(1.0f), ballPosition.load());
    sceneModels->paddle->modelMatrix = glm::translate(glm::mat4(1.0f), paddlePosition.load());

    refreshBrickInstances(sceneModels->brickInstanceBuffer.id());

    {
        // Every request becomes a burst, in the order the hits were queued.
        const std::lock_guard lock(particleSpawnsMutex);
        for (const ParticleSpawn& spawn : particleSpawns) {
            particleSystems.push_back(std::make_unique<ParticleSystem>(
                spawn.position, static_cast<std::uint32_t>(spawn.count), spawn.colour, burstMode, glm::vec3{0.0f}));
        }
        particleSpawns.clear();
    }
    advanceParticleSystems(particleSystems, static_cast<float>(renderDeltaTime.load()));

    previousProgress = static_cast<float>(p);
}

void RenderEngine::fountainBurst()
{
    for (const Fountain& fountain : fountains) {
        particleSystems.push_back(std::make_unique<ParticleSystem>(
            fountain.position, fountainParticleCount, fountainColour, fountainMode, fountain.velocityOffset));
    }
}

void RenderEngine::render()
{
    composeFrame();
    glfwSwapBuffers(window);
    glfwPollEvents();
}

void RenderEngine::composeFrame()
{
    const double p = progress.load();
    const int width = settings.width;
    const int height = settings.height;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    sceneTarget->bindAndClear();
    compositeTarget->bindAndClear();

    const glm::mat4 view = camera->viewMatrix();
    const glm::mat4 projection = sceneProjection(aspectRatio.update(width, height));

    renderShadowPass(p);
    glViewport(0, 0, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderLitPass(view, projection, p);
    renderEffects(view, projection);
    resolveScene(width, height);
    postProcess(view, projection);
}

void RenderEngine::renderShadowPass(double p)
{
    // The map always, the bricks once they appear, the ball and the paddle
    // once they move.
    SceneModels& scene = *sceneModels;
    shadowMap->begin(directionalLight->lightView, directionalLight->lightProjection);
    shadowMap->drawModel(*scene.map);
    if (p > bricksAppear) {
        {
            const std::lock_guard lock(brickPositionsMutex);
            shadowMap->drawInstanced(*scene.brick, static_cast<GLsizei>(brickPositions.size()));
        }
        if (p > ballAppears) {
            shadowMap->drawModel(*scene.ball);
            shadowMap->drawModel(*scene.paddle);
        }
    }
}

void RenderEngine::renderLitPass(const glm::mat4& view, const glm::mat4& projection, double p)
{
    SceneModels& scene = *sceneModels;
    lightingPass->begin(view, projection, shadowMap->depthTexture());
    lightingPass->drawModel(*scene.map, false);
    if (p > bricksAppear) {
        if (p > ballAppears) {
            lightingPass->drawModel(*scene.ball, true);
            lightingPass->drawModel(*scene.paddle, false);
        }
        const std::lock_guard lock(brickPositionsMutex);
        lightingPass->drawInstanced(*scene.brick, static_cast<GLsizei>(brickPositions.size()));
    }
}

void RenderEngine::renderEffects(const glm::mat4& view, const glm::mat4& projection)
{
    // Drawn into the lit pass's target, which is still bound.
    skybox->draw(view, projection);
    voidSphere->draw(view, projection);
    forceField->draw(view, projection);
    for (const auto& system : particleSystems) {
        system->draw(view, projection);
    }
}

void RenderEngine::resolveScene(int width, int height)
{
    // The four samples become one, colour and depth.
    sceneTarget->bindAndClear();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, lightingPass->target().framebuffer());
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
}

void RenderEngine::postProcess(const glm::mat4& view, const glm::mat4& projection)
{
    volumetricLight->apply(view, projection, shadowMap->depthTexture(), sceneTarget->depthTexture());
    compositor->apply(volumetricLight->resultTexture(), sceneTarget->colorTexture(), compositeTarget->framebuffer(), 1);
    bloom->apply(sceneTarget->colorTexture());
    compositor->apply(compositeTarget->colorTexture(), bloom->resultTexture(), 0, 2);
}

void RenderEngine::releaseScene()
{
    // GPU objects must go while their context is still current: newest first.
    particleSystems.clear();
    compositeTarget.reset();
    sceneTarget.reset();
    sceneModels.reset();
    shadowMap.reset();
    lightingPass.reset();
    volumetricLight.reset();
    bloom.reset();
    compositor.reset();
    forceField.reset();
    voidSphere.reset();
    skybox.reset();
}

}  // namespace velmora
