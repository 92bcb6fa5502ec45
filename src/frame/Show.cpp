/*
 * Steps the camera, the lights' timeline and the simulation's take from one ShowStep and packs the
 * outcome into frame_, which compose() hands to the renderer. Both cameras can exist together: the
 * free one then gives the view, while the script flies on and still supplies the grayness. Between
 * calls at least one of them exists, which camera() and toggleFreeCamera() rely on.
 */
#include "frame/Show.h"

#include "core/Timeline.h"
#include "frame/SimulationExchange.h"

#include <mutex>

namespace velmora {

Show::Show(const Settings& chosen, GameExchange& exchange) : exchange_(exchange)
{
    if (wantsAutomaticCamera(chosen)) {
        script_ = std::make_unique<AutomaticCamera>();
    } else {
        free_ = std::make_unique<FreeCamera>();
    }
}

Camera& Show::camera()
{
    if (free_) {
        return *free_;
    }
    return *script_;
}

bool Show::toggleFreeCamera(double songPosition)
{
    if (free_) {
        free_.reset();
        // Empty only when the show began free; a script made earlier was kept at the song's
        // position by update().
        if (!script_) {
            script_ = std::make_unique<AutomaticCamera>();
            script_->update(songPosition);
        }
        return false;
    }
    free_ = std::make_unique<FreeCamera>();
    free_->takePose(*script_);
    return true;
}

void Show::createFrame(int width, int height)
{
    std::vector<glm::vec3> standingBricks;
    {
        // Held for the copy alone, so making the GPU objects does not keep the mutex.
        const std::lock_guard lock(exchange_.brickPositionsMutex);
        standingBricks = exchange_.brickPositions;
    }
    renderer_.emplace(width, height, standingBricks);
}

void Show::releaseFrame()
{
    renderer_.reset();
}

void Show::jumpTo(double position, double clockTime)
{
    scene_ = SceneAnimation();
    scene_.advance(position);
    if (script_) {
        // Flown there now, so that a free camera taken before the next
        // update stands where the script does.
        script_ = std::make_unique<AutomaticCamera>();
        script_->update(position);
    }
    // The result is dropped on purpose: taking it empties the queue of particle requests, so those
    // of the replay never reach update(). Its brick list is set only when bricks broke in this
    // very take, so the full list is copied below instead.
    takeFromSimulation(exchange_, clockTime);  // the replay's broken bricks leave the standing ones
    if (renderer_) {
        std::vector<glm::vec3> standing;
        {
            const std::lock_guard lock(exchange_.brickPositionsMutex);
            standing = exchange_.brickPositions;
        }
        renderer_->uploadBricks(standing);
        renderer_->dropParticles();
    }
}

void Show::update(const ShowStep& step)
{
    // The script moves even under a free camera; with no script the picture keeps a grayness of 0.
    const float grayness = script_ ? script_->update(step.songPosition) : 0.0f;
    if (free_) {
        free_->processKeyboard(step.keys, step.deltaTime);
    }
    Camera& camera = this->camera();

    const int fountainBursts = scene_.advance(step.songPosition);
    const SimulationTake take = takeFromSimulation(exchange_, step.clockTime);
    newParticles_ = particleRequests(fountainBursts, take.spawns);
    if (renderer_) {
        // Paused, the particles in flight hold still with the song.
        renderer_->update(take, newParticles_, step.paused ? 0.0f : static_cast<float>(step.deltaTime));
    }

    FrameInputs frame;
    frame.width = step.width;
    frame.height = step.height;
    frame.view = camera.viewMatrix();
    frame.projection = sceneProjection(aspectRatio_.update(frame.width, frame.height));
    frame.cameraPosition = camera.position;
    frame.songPosition = step.songPosition;
    frame.brickLevel = brickLevel(frame.songPosition);
    frame.grayness = grayness;
    frame.sun = scene_.sun();
    frame.spotLights = scene_.spotLights();
    frame.spotLightsOn = scene_.spotLightsOn();
    frame.bricksVisible = bricksVisible(frame.songPosition);
    frame.ballAndPaddleVisible = ballAndPaddleVisible(frame.songPosition);
    frame.brickCount = take.brickCount;
    frame.ballPosition = take.ballPosition;
    frame.paddlePosition = take.paddlePosition;
    frame.wallRipples = take.wallRipples;
    frame_ = std::move(frame);
    lastStep_ = step;
}

void Show::compose()
{
    // Needs createFrame() first; called again without an update, it draws the same inputs.
    renderer_->render(frame_);
}

}  // namespace velmora
