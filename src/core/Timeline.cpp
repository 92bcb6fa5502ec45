#include "core/Timeline.h"

#include <cmath>

namespace velmora {
namespace {

// The previous position is widened to double and compared in double.
bool crossed(float previous, double current, double threshold)
{
    return current > threshold && static_cast<double>(previous) < threshold;
}

}  // namespace

TimelineStep runTimeline(float previous, double current, bool spotLightsOnBefore)
{
    TimelineStep step{spotLightsOnBefore, 0};
    if (crossed(previous, current, 0.297)) {  // first drop
        step.spotLightsOn = true;
        ++step.fountainBursts;
    }
    if (crossed(previous, current, 0.44)) {  // breakdown
        step.spotLightsOn = false;
    }
    // 0.375 is exact in both precisions: compared in single precision.
    if (current > 0.375 && previous < 0.375f) {
        ++step.fountainBursts;
    }
    if (crossed(previous, current, 0.745)) {  // the big drop
        step.spotLightsOn = true;
        ++step.fountainBursts;
    }
    if (current > 0.745 && current < 0.97) {
        // Blinking: on while the last digit of trunc(p * 25000) is 5 to 9.
        const auto tick = static_cast<long long>(std::trunc(current * 25000.0));
        step.spotLightsOn = tick % 10 >= 5;
    }
    if (crossed(previous, current, 0.97)) {
        step.spotLightsOn = false;
    }
    if (crossed(previous, current, 0.825)) {
        ++step.fountainBursts;
    }
    return step;
}

int brickLevel(double songPosition)
{
    if (songPosition < 0.11) {
        return 0;
    }
    // 0.11 narrowed to single precision, as the bricks' gate sees it.
    return static_cast<int>((songPosition - static_cast<double>(0.11f)) * 450.0);
}

}  // namespace velmora
