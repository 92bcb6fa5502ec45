#include "core/DelayedNotice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

namespace velmora {
namespace {

using namespace std::chrono_literals;

// A step that outlasts the delay is said once, while it goes on.
TEST(DelayedNotice, ALongStepIsSaidOnceWhileItGoesOn)
{
    std::atomic<int> said = 0;
    std::promise<void> saidOnce;
    {
        const DelayedNotice notice(0ms, [&] {
            if (++said == 1) {
                saidOnce.set_value();
            }
        });
        saidOnce.get_future().wait();  // said before the step (this scope) ends
    }
    EXPECT_EQ(said.load(), 1);
}

// A step done before the delay is never said, and its end does not wait out
// the delay (an hour here: a notice that waited would hang the test).
TEST(DelayedNotice, AQuickStepIsNeverSaidAndEndsAtOnce)
{
    std::atomic<int> said = 0;
    {
        const DelayedNotice notice(std::chrono::hours(1), [&] { ++said; });
    }
    EXPECT_EQ(said.load(), 0);
}

}  // namespace
}  // namespace velmora
