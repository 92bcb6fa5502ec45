// Degrees to radians, in the single precision the camera, the lights and the
// flight have always turned by.
#pragma once

namespace velmora {

inline constexpr float degreesToRadians = 0.017453292f;

}  // namespace velmora
