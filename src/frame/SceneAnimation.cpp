/*
 * Feeds runTimeline the span between two updates and moves the lights to the newer position.
 */
#include "frame/SceneAnimation.h"

#include "core/Timeline.h"

namespace velmora {

SceneAnimation::SceneAnimation() : spotLights_(makeSpotLights()) {}

int SceneAnimation::advance(double songPosition)
{
    const TimelineStep step = runTimeline(previousProgress_, songPosition, spotLightsOn_);
    spotLightsOn_ = step.spotLightsOn;
    animateSun(sun_, songPosition);
    for (SpotLight& light : spotLights_) {
        animateSpotLight(light, songPosition);
    }
    // Stored only after the timeline ran: it needs the older position to see what was crossed.
    previousProgress_ = songPosition;
    return step.fountainBursts;
}

}  // namespace velmora
