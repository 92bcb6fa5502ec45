// Degrees to radians, in the single precision the camera, the lights and the
// flight have always turned by, and angles brought into one turn.
#pragma once

#include <cmath>

namespace velmora {

inline constexpr float degreesToRadians = 0.017453292f;

// `degrees` as the same direction in [0, 360): 539.883 gives 179.883, -90
// gives 270. The running sums the camera keeps are never wrapped; this is for
// people reading them.
inline double wrappedDegrees(double degrees)
{
    const double turn = std::fmod(degrees, 360.0);
    const double wrapped = turn < 0.0 ? turn + 360.0 : turn;
    // A negative hair over -360 adds up to 360 itself; + 0.0 makes -0 plain 0.
    return wrapped >= 360.0 ? 0.0 : wrapped + 0.0;
}

}  // namespace velmora
