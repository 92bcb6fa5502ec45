/*
 * Works out what the show does between two song positions, from the staged moments alone. The
 * caller carries the spot-light state from step to step; bursts are counted afresh for each step.
 */
#include "core/Timeline.h"

#include "core/StagedMoments.h"

#include <cmath>

namespace velmora {
namespace {

bool crossed(double previous, double current, double threshold)
{
    // Open on one side, so steps that meet exactly at a threshold cross it once, and a step
    // backwards never does.
    return current > threshold && previous <= threshold;
}

}  // namespace

TimelineStep runTimeline(double previous, double current, bool spotLightsOnBefore)
{
    TimelineStep step{spotLightsOnBefore, 0};
    using namespace moments;
    // The light switches run in song order, so the latest wins: a jump from 0.2 to 0.5 ends with
    // lights off and two bursts.
    if (crossed(previous, current, firstDrop)) {
        step.spotLightsOn = true;
        ++step.fountainBursts;
    }
    if (crossed(previous, current, breakdown)) {
        step.spotLightsOn = false;
    }
    if (crossed(previous, current, firstAccent)) {
        ++step.fountainBursts;
    }
    if (crossed(previous, current, bigDrop)) {
        step.spotLightsOn = true;
        ++step.fountainBursts;
    }
    if (current > bigDrop && current < finale) {
        // Blinking: on while the last digit of trunc(p * 25000) is 5 to 9.
        const auto tick = static_cast<long long>(std::trunc(current * 25000.0));
        step.spotLightsOn = tick % 10 >= 5;
    }
    if (crossed(previous, current, finale)) {
        step.spotLightsOn = false;
    }
    if (crossed(previous, current, secondAccent)) {
        ++step.fountainBursts;
    }
    return step;
}

// Truncated to whole levels: position 0.135 gives 0.025 * 450 = 11.25, so level 11.
int brickLevel(double songPosition)
{
    if (songPosition < moments::bricksAppear) {
        return 0;
    }
    // The moment narrowed to single precision, as the bricks' gate sees it.
    return static_cast<int>((songPosition - static_cast<double>(static_cast<float>(moments::bricksAppear))) * 450.0);
}

}  // namespace velmora
