/*
 * Answers whether a pass or the credits' program is due, from its arguments alone, so frames can
 * be asked about in any order.
 */
#include "core/PassRules.h"

#include "core/Lights.h"
#include "core/StagedMoments.h"

namespace velmora {

bool runsAlways(const FrameInputs& /*frame*/)
{
    return true;
}

bool lightShaftsRun(const FrameInputs& frame)
{
    return sunLightsTheAir(frame.sun);
}

bool creditsShowing(double songPosition)
{
    return static_cast<float>(songPosition) > static_cast<float>(moments::creditsFrom);
}

}  // namespace velmora
