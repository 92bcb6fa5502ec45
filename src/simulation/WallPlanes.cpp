/*
 * Projects a ball centre onto one wall's square by dropping the axis that wall faces along and
 * scaling the other two by the arena's side.
 */
#include "simulation/WallPlanes.h"

namespace velmora {

glm::vec2 wallHitCoordinates(int wall, const glm::vec3& ballCentre)
{
    const double x = ballCentre.x;
    const double y = ballCentre.y;
    const double z = ballCentre.z;
    constexpr auto half = static_cast<double>(arenaHalfSide);
    constexpr auto side = static_cast<double>(arenaSide);
    // Shared by the four side walls: y = 15 gives (25 - 15) / 50 = 0.2.
    const double fromTop = (half - y) / side;
    double u = 0.0;
    double v = fromTop;
    switch (wall) {
    case 0: u = (x + half) / side; break;
    case 1: u = (half - z) / side; break;
    case 2: u = (half - x) / side; break;
    case 3: u = (z + half) / side; break;
    case 4:
        u = (x + half) / side;
        v = (half - z) / side;
        break;
    default: break;
    }
    return {static_cast<float>(u), static_cast<float>(v)};
}

}  // namespace velmora
