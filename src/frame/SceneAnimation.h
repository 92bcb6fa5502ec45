// What the song does to the scene, update by update, on the render thread: the
// timeline's rules (spot lights on and off, fountain bursts) and the lights'
// motion. Free of any GL call.
#pragma once

#include "core/Lights.h"
#include "core/StagedMoments.h"

#include <array>

namespace velmora {

class SceneAnimation {
public:
    SceneAnimation();

    // One update at song position `songPosition`: applies the timeline to the
    // pair (last update's position, this one), moves the sun and the spot
    // lights, and returns how many fountain bursts fire now.
    int advance(double songPosition);

    const DirectionalLight& sun() const { return sun_; }
    const std::array<SpotLight, spotLightCount>& spotLights() const { return spotLights_; }
    bool spotLightsOn() const { return spotLightsOn_; }

private:
    DirectionalLight sun_;
    std::array<SpotLight, spotLightCount> spotLights_;
    bool spotLightsOn_ = false;
    double previousProgress_ = 0.0;  // the last update's position
};

// What the shadow and lit passes draw besides the landscape, by song position.
inline bool bricksVisible(double songPosition)
{
    return songPosition > moments::bricksAppear;
}
inline bool ballAndPaddleVisible(double songPosition)
{
    return songPosition > moments::ballAppears;
}

}  // namespace velmora
