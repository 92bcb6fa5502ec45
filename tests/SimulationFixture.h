// A game exchange of its own for each test, so simulation tests can drive the
// game one step at a time, and a fake clock.
#pragma once

#include "core/BrickField.h"
#include "core/Clock.h"
#include "core/GameExchange.h"
#include "simulation/Simulation.h"

#include <gtest/gtest.h>

namespace velmora::testing {

inline double fakeClockReading = 0.0;
inline double fakeClock()
{
    return fakeClockReading;
}

class SharedStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fakeClockReading = 12.5;
        clock::setSource(fakeClock);
    }
    void TearDown() override { clock::setSource(nullptr); }

    GameExchange exchange;  // fresh: the game before its start
};

}  // namespace velmora::testing
