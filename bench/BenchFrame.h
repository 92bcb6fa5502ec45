// The frame the GL benchmarks draw: a moment of the song seen from a fixed
// place beside the arena, the sun and the spot lights as the song has them
// then (on at 0.32, off in the daylight of 0.2), ripples on four walls, and
// the game as `exchange` has it. The show must have its frame made.
#pragma once

#include "camera/Projection.h"
#include "core/FrameInputs.h"
#include "core/GameExchange.h"
#include "core/Settings.h"
#include "core/Timeline.h"
#include "frame/SceneAnimation.h"
#include "frame/Show.h"

#include <mutex>

namespace velmora::bench {

inline FrameInputs busyFrame(Show& show, GameExchange& exchange, double songPosition, int width, int height)
{
    show.camera().position = {30.0f, 10.0f, 90.0f};
    FrameInputs frame;
    frame.width = width;
    frame.height = height;
    frame.view = show.camera().viewMatrix();
    frame.projection = sceneProjection(static_cast<float>(frame.width) / static_cast<float>(frame.height));
    frame.cameraPosition = show.camera().position;
    frame.songPosition = songPosition;
    frame.brickLevel = brickLevel(songPosition);
    SceneAnimation scene;
    scene.advance(songPosition);
    frame.sun = scene.sun();
    frame.spotLights = scene.spotLights();
    frame.spotLightsOn = scene.spotLightsOn();
    frame.bricksVisible = bricksVisible(songPosition);
    frame.ballAndPaddleVisible = ballAndPaddleVisible(songPosition);
    {
        const std::lock_guard lock(exchange.brickPositionsMutex);
        frame.brickCount = static_cast<int>(exchange.brickPositions.size());
    }
    frame.ballPosition = exchange.ballPosition.load();
    frame.paddlePosition = exchange.paddlePosition.load();
    for (std::size_t i = 0; i < 4; ++i) {
        frame.wallRipples[i].push_back({0.3f + 0.1f * static_cast<float>(i), 0.5f, 0.2f});
    }
    return frame;
}

}  // namespace velmora::bench
