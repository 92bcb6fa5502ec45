#include "simulation/WallPlanes.h"

namespace velmora {

glm::vec2 wallHitCoordinates(int wall, const glm::vec3& ballCentre)
{
    const double x = ballCentre.x;
    const double y = ballCentre.y;
    const double z = ballCentre.z;
    const double fromTop = (25.0 - y) / 50.0;
    double u = 0.0;
    double v = fromTop;
    switch (wall) {
    case 0: u = (x + 25.0) / 50.0; break;
    case 1: u = (25.0 - z) / 50.0; break;
    case 2: u = (25.0 - x) / 50.0; break;
    case 3: u = (z + 25.0) / 50.0; break;
    case 4:
        u = (x + 25.0) / 50.0;
        v = (25.0 - z) / 50.0;
        break;
    default: break;
    }
    return {static_cast<float>(u), static_cast<float>(v)};
}

}  // namespace velmora
