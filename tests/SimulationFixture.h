// Puts the shared state back to its start-of-process values around each test, so
// simulation tests can drive the process-wide game state one step at a time.
#pragma once

#include "core/BrickField.h"
#include "core/Clock.h"
#include "core/SharedState.h"
#include "simulation/Simulation.h"

#include <gtest/gtest.h>

namespace velmora::testing {

inline double fakeClockReading = 0.0;
inline double fakeClock()
{
    return fakeClockReading;
}

inline void resetSharedState()
{
    quit = false;
    progress = 0.0;
    logicDeltaTime = 0.0;
    bricksChanged = false;
    ballSpeed = 2.0f;
    paddleSpeed = 2.0f;
    brickLayout = initialBrickLayout;
    brickPositions.clear();
    brokenBricks.clear();
    for (auto& queue : wallHits) {
        queue.clear();
    }
    particleSpawns.clear();
    ballPosition.store(glm::vec3{0.0f});
    paddlePosition.store(glm::vec3{0.0f});
    simulation.reset();
}

class SharedStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetSharedState();
        fakeClockReading = 12.5;
        clock::setSource(fakeClock);
    }
    void TearDown() override
    {
        clock::setSource(nullptr);
        resetSharedState();
    }
};

}  // namespace velmora::testing
