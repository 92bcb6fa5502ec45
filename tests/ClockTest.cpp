#include "core/Clock.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The live source's life as the window library gives it: nothing before it
// starts, its readings while up, the last reading held once it is gone (the
// simulation thread may read on after the window closed: time never runs
// backwards nor jumps to 0).
TEST(Clock, ReadsZeroBeforeTheLiveSourceAndHoldsItsLastReadingAfter)
{
    Clock clock;
    EXPECT_EQ(clock.now(), 0.0);
    double timer = 3.25;
    clock.startLiveSource([&timer] { return timer; });
    EXPECT_EQ(clock.now(), 3.25);
    timer = 4.5;
    EXPECT_EQ(clock.now(), 4.5);
    clock.stopLiveSource();
    timer = 0.0;
    EXPECT_EQ(clock.now(), 4.5);
}

// A tool's song clock or a test's fake wins over the live source, reads at
// once without a live source, and gives the live source back when removed.
TEST(Clock, ACustomSourceWinsUntilItIsRemoved)
{
    Clock clock;
    clock.setSource([] { return 12.5; });
    EXPECT_EQ(clock.now(), 12.5);
    clock.startLiveSource([] { return 2.0; });
    EXPECT_EQ(clock.now(), 12.5);
    clock.setSource(nullptr);
    EXPECT_EQ(clock.now(), 2.0);
}

// Two shows in one process keep two clocks: setting one leaves the other.
TEST(Clock, TwoClocksKeepTheirOwnSources)
{
    Clock first;
    Clock second;
    first.setSource([] { return 1.0; });
    second.startLiveSource([] { return 7.0; });
    EXPECT_EQ(first.now(), 1.0);
    EXPECT_EQ(second.now(), 7.0);
    second.stopLiveSource();
    EXPECT_EQ(first.now(), 1.0);
    EXPECT_EQ(second.now(), 7.0);
}

}  // namespace
}  // namespace velmora
