// A game exchange of its own for each test, so simulation tests can drive the
// game one step at a time, and a fake clock.
#pragma once

#include "core/BrickField.h"
#include "core/Clock.h"
#include "core/GameExchange.h"
#include "simulation/Simulation.h"

#include <gtest/gtest.h>

namespace velmora::testing {

class SharedStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        exchange.clock.setSource([] { return 12.5; });
    }

    GameExchange exchange;  // fresh: the game before its start, on a clock standing at 12.5 s
};

}  // namespace velmora::testing
